// KORIPLMNavEntityPosition of a part's instance: its placement in the part it lies in,
// and its absolute position, from the host's movable of the instance.
#pragma once

#include "KORPhyNavEntityPositionAdapt.h"

class CnsPartInstancePosition : public KORPhyNavEntityPositionAdapt {};
