// KORIPrdProductChildren of a VltProduct or a VltProductInstance: the product children
// adapter as it stands.
#pragma once

#include "KORPhyPrdProductChildrenAdapt.h"

class VltProductChildren : public KORPhyPrdProductChildrenAdapt {
 public:
  VltProductChildren();
  ~VltProductChildren() override;
};
