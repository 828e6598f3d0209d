// The session's KORIPLMRepInstances extension, on references: the representation
// instances whose father is the reference, in creation order, as their base objects.
#pragma once

#include "KORIPLMRepInstances.h"

class KORPSRepInstances : public KORIPLMRepInstances {
 public:
  HRESULT GetRepInstancesIterator(KORIPrdIterator*& iterator) override;
};
