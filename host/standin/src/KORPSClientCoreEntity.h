// The session's KORIPLMClientCoreEntity extension: the modeler object of an entity is
// its own component.
#pragma once

#include "KORIPLMClientCoreEntity.h"

class KORPSClientCoreEntity : public KORIPLMClientCoreEntity {
 public:
  HRESULT QueryModelerObject(const IID& iid, KORBaseUnknown*& object) override;
};
