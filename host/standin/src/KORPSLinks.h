// Helpers of the session's host services: queries that the host makes on its own
// behalf (they are not counted as host calls) and the iterators it hands out.
#pragma once

#include <vector>

#include "KORBaseUnknown.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORIPrdIterator.h"
#include "KORPSObject.h"

namespace KORPSLinks {

// object's component queried for iid into out (null on failure), without a host call.
HRESULT Query(const KORBaseUnknown* object, const IID& iid, KORBaseUnknown*& out);

// The client-core entity of target into entity (which must be null): E_FAIL when
// target is null, E_INVALIDARG when entity is set.
HRESULT EntityOf(const KORPSObject* target, KORIPLMClientCoreEntity*& entity);

// A new iterator (one reference for the caller) over objects, each queried for iid;
// objects without that interface are left out.
KORIPrdIterator* MakeIterator(const std::vector<KORPSObject*>& objects, const IID& iid);

}  // namespace KORPSLinks
