// KORIPLMRepInstances: the representation instances aggregated under a reference.
#pragma once

#include "KORInterface.h"

class KORIPrdIterator;

KOR_DECLARE_IID(KORIPLMRepInstances);

class KOR_HOST_API KORIPLMRepInstances : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMRepInstances)
  // An iterator over the representation instances, one reference for the caller;
  // iterator must be null on entry.
  virtual HRESULT GetRepInstancesIterator(KORIPrdIterator*& iterator) = 0;
};

KOR_DECLARE_HANDLE(KORIPLMRepInstances);
