// KORIPrdObject of a VltRepresentationInstance: the representation instance adapter,
// working from the component's entity as a PLM core representation instance.
#pragma once

#include "KORPhyPrdObjectAdaptForRepInst.h"

class VltRepresentationInstanceObject : public KORPhyPrdObjectAdaptForRepInst {
 public:
  VltRepresentationInstanceObject();
  ~VltRepresentationInstanceObject() override;
  KORUnicodeString GetBaseTypeName() const override;
};
