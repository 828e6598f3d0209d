// KORIPLMClientCoreRepInstance: the client-core view of a representation instance:
// the entity of its father reference and of its representation reference.
#pragma once

#include "KORIPLMClientCoreEntity.h"
#include "KORInterface.h"

KOR_DECLARE_IID(KORIPLMClientCoreRepInstance);

class KOR_HOST_API KORIPLMClientCoreRepInstance : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMClientCoreRepInstance)
  // Each yields one reference for the caller; father / reference must be null on entry.
  // A failure code when the link is missing.
  virtual HRESULT GetFatherEntity(KORIPLMClientCoreEntity*& father) = 0;
  virtual HRESULT GetReferenceEntity(KORIPLMClientCoreEntity*& reference) = 0;
};

KOR_DECLARE_HANDLE(KORIPLMClientCoreRepInstance);
