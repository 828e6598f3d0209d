// KORIPrdObject of a VltProductInstance: the instance adapter, working from the
// component's entity as a PLM core instance.
#pragma once

#include "KORPhyPrdObjectAdaptForInst.h"

class VltProductInstanceObject : public KORPhyPrdObjectAdaptForInst {
 public:
  VltProductInstanceObject();
  ~VltProductInstanceObject() override;
  KORUnicodeString GetBaseTypeName() const override;
};
