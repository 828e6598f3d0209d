/*
 * Checks the arguments of an occurrence search and passes it to the installed back end, answering
 * E_FAIL when there is none.
 */
#include "KORMBNavigationServices.h"

#include "KORHostBackEnd.h"
#include "KORHostFaultHook.h"

HRESULT KORMBNavigationServices::FindOccurrenceInContext(const KORBaseUnknown* object,
                                                         KORBaseUnknown* context,
                                                         KORBaseUnknown*& occurrence,
                                                         const IID& iid) {
  HRESULT planned = KORHostFaults::Enter("KORMBNavigationServices::FindOccurrenceInContext");
  if (FAILED(planned)) return planned;
  // occurrence must be null on entry, so a pointer the caller still holds is not overwritten.
  if (!object || !context || occurrence) return E_INVALIDARG;
  KORHostBackEnd* backEnd = KORHostBackEnd::Installed();
  return backEnd ? backEnd->FindOccurrenceInContext(object, context, occurrence, iid) : E_FAIL;
}
