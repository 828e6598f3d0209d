// KORIPrdObject of a VltProduct: the reference adapter as it stands.
#pragma once

#include "KORPhyPrdObjectAdaptForRef.h"

class VltProductObject : public KORPhyPrdObjectAdaptForRef {
 public:
  VltProductObject();
  ~VltProductObject() override;
};
