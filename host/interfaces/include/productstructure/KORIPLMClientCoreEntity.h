// KORIPLMClientCoreEntity: an object of the PLM client core. It yields the object
// that implements a given interface for the entity (its modeler object).
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORIPLMClientCoreEntity);

class KOR_HOST_API KORIPLMClientCoreEntity : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMClientCoreEntity)
  // The entity's object queried for iid into object (one reference for the caller),
  // and the query's code. object must be null on entry.
  virtual HRESULT QueryModelerObject(const IID& iid, KORBaseUnknown*& object) = 0;
};

KOR_DECLARE_HANDLE(KORIPLMClientCoreEntity);
