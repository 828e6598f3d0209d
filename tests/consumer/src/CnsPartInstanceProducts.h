// KORIPLMProducts of a part's instance: the instances below the part it instantiates. A
// part's own products are the host's.
#pragma once

#include "KORPhyPLMProductsAdaptForInst.h"

class CnsPartInstanceProducts : public KORPhyPLMProductsAdaptForInst {};
