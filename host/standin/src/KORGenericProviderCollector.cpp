/*
 * Enters the host call and then leaves the whole provider walk to KORPSProviderWalk. A factory
 * registered during static initialisation lets the host make the object by name.
 */
#include "KORGenericProviderCollector.h"

#include "KORHostFaultHook.h"
#include "KORHostServices.h"
#include "KORPSProviderWalk.h"

HRESULT KORGenericProviderCollector::AppendProviders(const KORBaseUnknown_var& object,
                                                     const char* kind, const IID& iid,
                                                     KORIVisitor* visitor) {
  // A planned failure returns here, before the visitor has been handed anything.
  HRESULT planned = KORHostFaults::Enter("KORICollectProviders::AppendProviders");
  if (FAILED(planned)) return planned;
  return KORPSProviderWalk::Hand(object, kind, iid, visitor);
}

namespace {
KORBaseUnknown* MakeCollector() { return new KORGenericProviderCollector; }

// The component is known from the host's load on.
struct RegisterAtLoad {
  RegisterAtLoad() { KORRegisterComponentFactory("KORGenericProviderCollector", &MakeCollector); }
} registerAtLoad;
}  // namespace
