// KORIPrdInstance of a VltProductInstance: the product instance adapter's defaults.
#pragma once

#include "KORPhyPrdInstanceAdapt.h"

class VltProductInstanceDefaults : public KORPhyPrdInstanceAdapt {
 public:
  VltProductInstanceDefaults();
  ~VltProductInstanceDefaults() override;
};
