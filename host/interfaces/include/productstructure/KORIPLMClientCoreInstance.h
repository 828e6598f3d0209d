// KORIPLMClientCoreInstance: the client-core view of an instance: the entity of its
// father reference and of the reference it instantiates.
#pragma once

#include "KORIPLMClientCoreEntity.h"
#include "KORInterface.h"

KOR_DECLARE_IID(KORIPLMClientCoreInstance);

class KOR_HOST_API KORIPLMClientCoreInstance : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMClientCoreInstance)
  // Each yields one reference for the caller; father / reference must be null on entry.
  // A failure code when the link is missing.
  virtual HRESULT GetFatherEntity(KORIPLMClientCoreEntity*& father) = 0;
  virtual HRESULT GetReferenceEntity(KORIPLMClientCoreEntity*& reference) = 0;
};

KOR_DECLARE_HANDLE(KORIPLMClientCoreInstance);
