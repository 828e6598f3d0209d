// KORCkeGlobalFunctions: the knowledgeware parameter layer's entry point.
#pragma once

#include "KORIParmDictionary.h"

class KOR_HOST_API KORCkeGlobalFunctions {
 public:
  // The host's parameter dictionary (one reference in the handle), or an empty handle
  // when the host has none to give (a planned failure of this operation stands for
  // that case in tests).
  static KORIParmDictionary_var GetParmDictionary();
};
