// The query that the host makes on its own behalf, for the host's own sources: it
// answers as QueryInterface does but is no host call (it does not enter the fault hook).
#pragma once

#include "KORBaseUnknown.h"

// object's component queried for iid into *out (one reference for the caller, null on
// failure). E_INVALIDARG without object or out, E_NOINTERFACE for a standalone object.
KOR_HOST_API HRESULT KORQueryComponent(const KORBaseUnknown* object, const IID& iid, void** out);
