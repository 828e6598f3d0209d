// The walk that both provider collectors make: each provider of kind registered for
// object's component type chain that answers iid is handed to visitor, queried for
// iid and lent for the call. Stops at the first failing Visit and returns its code;
// E_INVALIDARG without object, kind or visitor.
#pragma once

#include "KORBaseUnknown.h"

class KORIVisitor;

namespace KORPSProviderWalk {
HRESULT Hand(const KORBaseUnknown* object, const char* kind, const IID& iid, KORIVisitor* visitor);
}  // namespace KORPSProviderWalk
