// What the host asks of a component on its own behalf, for the host's own sources: no
// host call (it does not enter the fault hook).
#pragma once

#include <cstddef>

#include "KORBaseUnknown.h"

// object's component queried for iid into *out (one reference for the caller, null on
// failure). E_INVALIDARG without object or out, E_NOINTERFACE for a standalone object.
KOR_HOST_API HRESULT KORQueryComponent(const KORBaseUnknown* object, const IID& iid, void** out);

class KORComponent;

// The component that object is part of (its base object), or null for a standalone
// object or null.
KOR_HOST_API const KORComponent* KORComponentOf(const KORBaseUnknown* object) noexcept;

// Whether object is part of a component whose type is base (length characters) or
// descends from it; false for a standalone object or a null base. Takes no lock and
// allocates nothing.
KOR_HOST_API bool KORComponentIsKindOf(const KORBaseUnknown* object, const char* base,
                                       std::size_t length);
