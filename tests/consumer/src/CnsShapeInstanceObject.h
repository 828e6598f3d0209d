// KORIPrdObject of a shape's instance: the representation instance adapter, working
// from the component's entity as a PLM core representation instance.
#pragma once

#include "KORPhyPrdObjectAdaptForRepInst.h"

class CnsShapeInstanceObject : public KORPhyPrdObjectAdaptForRepInst {
 public:
  CnsShapeInstanceObject();
  ~CnsShapeInstanceObject() override;
  KORUnicodeString GetBaseTypeName() const override;
};
