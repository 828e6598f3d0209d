#include "KORPhyCCPObjectAdapt.h"

#include "KORIObjectToContainer.h"

KORPhyCCPObjectAdapt::KORPhyCCPObjectAdapt() = default;

KORPhyCCPObjectAdapt::~KORPhyCCPObjectAdapt() = default;

HRESULT KORPhyCCPObjectAdapt::GetCCPContainer(KORBaseUnknown*& container) {
  const KORIObjectToContainer_var toContainer(this);
  if (!toContainer) return E_FAIL;
  const KORBaseUnknown_var found = toContainer->GetContainer();
  if (!found) return E_FAIL;
  // The query's out-parameter starts as the caller's pointer and is all that goes back:
  // the caller receives what the query writes, and a query that writes nothing leaves
  // the caller's pointer as it was. (A void* seeded and copied back, rather than the
  // caller's pointer cast to void**, so that no pointer is written through another type.)
  void* queried = container;
  const HRESULT hr = found->QueryInterface(CLSID_KORBaseUnknown, &queried);
  container = static_cast<KORBaseUnknown*>(queried);
  return hr;
}
