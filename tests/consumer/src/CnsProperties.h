// KORIPsiPLMProperties of a part and of a part's instance: the property sheet over the
// attributes that the module declares for its types.
#pragma once

#include "KOREPsiPLMPropertiesPsiAdaptor2.h"

class CnsProperties : public KOREPsiPLMPropertiesPsiAdaptor2 {};
