// KORIPrdProductChildren of a part and of a part's instance: the instances and the parts
// below it, as the product children adapter finds them.
#pragma once

#include "KORPhyPrdProductChildrenAdapt.h"

class CnsPartChildren : public KORPhyPrdProductChildrenAdapt {};
