// KORIPLMNavEntityPosition of a VltProductInstance: the positions that the host's
// movable of the instance gives.
#pragma once

#include "KORPhyNavEntityPositionAdapt.h"

class VltProductInstancePosition : public KORPhyNavEntityPositionAdapt {
 public:
  VltProductInstancePosition();
  ~VltProductInstancePosition() override;
};
