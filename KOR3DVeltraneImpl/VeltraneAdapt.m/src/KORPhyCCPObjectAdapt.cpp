#include "KORPhyCCPObjectAdapt.h"

#include "KORIObjectToContainer.h"

KORPhyCCPObjectAdapt::KORPhyCCPObjectAdapt() = default;

KORPhyCCPObjectAdapt::~KORPhyCCPObjectAdapt() = default;

HRESULT KORPhyCCPObjectAdapt::GetCCPContainer(KORBaseUnknown*& container) {
  const KORIObjectToContainer_var toContainer(this);
  if (!toContainer) return E_FAIL;
  const KORBaseUnknown_var found = toContainer->GetContainer();
  if (!found) return E_FAIL;
  void* queried = nullptr;
  const HRESULT hr = found->QueryInterface(CLSID_KORBaseUnknown, &queried);
  container = static_cast<KORBaseUnknown*>(queried);
  return hr;
}
