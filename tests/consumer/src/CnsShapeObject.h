// KORIPrdObject of a shape: the representation reference adapter as it is.
#pragma once

#include "KORPhyPrdObjectAdaptForRepRef.h"

class CnsShapeObject : public KORPhyPrdObjectAdaptForRepRef {};
