// KORIPrdObject of an instance of a part: the instance adapter, working from the
// component's entity as a PLM core instance.
#pragma once

#include "KORPhyPrdObjectAdaptForInst.h"

class CnsPartInstanceObject : public KORPhyPrdObjectAdaptForInst {
 public:
  CnsPartInstanceObject();
  ~CnsPartInstanceObject() override;
  KORUnicodeString GetBaseTypeName() const override;
};
