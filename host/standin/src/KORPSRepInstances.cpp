/*
 * Gives an iterator over the representation instances under a live reference; where there is no
 * such reference the result is an empty iterator with S_OK, whereas KORPSProducts::Iterator
 * answers E_FAIL.
 */
#include "KORPSRepInstances.h"

#include "KORHostFaultHook.h"
#include "KORIPrdIterator.h"
#include "KORPSLinkIterator.h"
#include "KORPSLinks.h"
#include "KORPSSession.h"

HRESULT KORPSRepInstances::GetRepInstancesIterator(KORIPrdIterator*& iterator) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMRepInstances::GetRepInstancesIterator");
  if (FAILED(planned)) return planned;
  if (iterator) return E_INVALIDARG;
  KORPSObject* reference = KORPSObject::Of(this);
  if (reference && reference->Session() && reference->Kind() == KORPSKind::Reference)
    iterator = KORPSLinkIterator::Children(reference, CLSID_KORBaseUnknown, false, true);
  else
    iterator = KORPSLinks::MakeIterator({}, CLSID_KORBaseUnknown);
  return S_OK;
}
