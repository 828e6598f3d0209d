// The session's KORIPLMClientCoreRepInstance extension, on representation instances.
#pragma once

#include "KORIPLMClientCoreRepInstance.h"

class KORPSClientCoreRepInstance : public KORIPLMClientCoreRepInstance {
 public:
  // E_FAIL when the component is not a representation instance of a session.
  HRESULT GetFatherEntity(KORIPLMClientCoreEntity*& father) override;
  HRESULT GetReferenceEntity(KORIPLMClientCoreEntity*& reference) override;
};
