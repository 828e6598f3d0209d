// KORIPrdObject of a VltRepresentation: the representation reference adapter.
#pragma once

#include "KORPhyPrdObjectAdaptForRepRef.h"

class VltRepresentationObject : public KORPhyPrdObjectAdaptForRepRef {
 public:
  VltRepresentationObject();
  ~VltRepresentationObject() override;
};
