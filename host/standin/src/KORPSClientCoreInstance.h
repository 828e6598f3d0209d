// The session's KORIPLMClientCoreInstance extension, on instances.
#pragma once

#include "KORIPLMClientCoreInstance.h"

class KORPSClientCoreInstance : public KORIPLMClientCoreInstance {
 public:
  // E_FAIL when the component is not an instance of a session.
  HRESULT GetFatherEntity(KORIPLMClientCoreEntity*& father) override;
  HRESULT GetReferenceEntity(KORIPLMClientCoreEntity*& reference) override;
};
