// KORIProduct of a VltProduct or a VltProductInstance: the product adapter's defaults.
#pragma once

#include "KORPhyProductAdapt.h"

class VltProductDefaults : public KORPhyProductAdapt {
 public:
  VltProductDefaults();
  ~VltProductDefaults() override;
};
