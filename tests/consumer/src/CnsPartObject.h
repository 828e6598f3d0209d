// KORIPrdObject of a part: the reference adapter as it is.
#pragma once

#include "KORPhyPrdObjectAdaptForRef.h"

class CnsPartObject : public KORPhyPrdObjectAdaptForRef {};
