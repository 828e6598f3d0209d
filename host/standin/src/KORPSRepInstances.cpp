#include "KORPSRepInstances.h"

#include "KORHostFaultHook.h"
#include "KORIPrdIterator.h"
#include "KORPSLinks.h"
#include "KORPSSession.h"

HRESULT KORPSRepInstances::GetRepInstancesIterator(KORIPrdIterator*& iterator) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMRepInstances::GetRepInstancesIterator");
  if (FAILED(planned)) return planned;
  if (iterator) return E_INVALIDARG;
  std::vector<KORPSObject*> repInstances;
  const KORPSObject* reference = KORPSObject::Of(this);
  if (reference && reference->Session())
    for (KORPSObject* child : reference->Session()->ChildrenOf(reference))
      if (child->Kind() == KORPSKind::RepInstance) repInstances.push_back(child);
  iterator = KORPSLinks::MakeIterator(repInstances, CLSID_KORBaseUnknown);
  return S_OK;
}
