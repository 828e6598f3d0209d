// KORGlobalFunctions: the knowledgeware layer's entry points: the type dictionary and
// the making of values.
#pragma once

#include "KORITypeDictionary.h"
#include "KORIValue.h"
#include "KORPSValue.h"

class KOR_HOST_API KORGlobalFunctions {
 public:
  // The host's type dictionary (one reference in the handle), or an empty handle when
  // the host has none to give.
  static KORITypeDictionary_var GetTypeDictionary();
  // A new value holding value (one reference in the handle).
  static KORIValue_var NewValue(const KORPSValue& value);
  // What a value holds, with its kind, as the session stores it.
  static KORPSValue ValueOf(const KORIValue& value);
};
