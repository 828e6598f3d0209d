/*
 * Looks up an instance in a context and returns it through the requested interface. The instance
 * itself serves as the occurrence; no separate object is built for the context.
 */
#include "KORMBNavigationServices.h"

#include "KORHostFaults.h"
#include "KORPSLinks.h"
#include "KORPSSession.h"

HRESULT KORMBNavigationServices::FindOccurrenceInContext(const KORBaseUnknown* object,
                                                         KORBaseUnknown* context,
                                                         KORBaseUnknown*& occurrence,
                                                         const IID& iid) {
  HRESULT planned = KORHostFaults::Enter("KORMBNavigationServices::FindOccurrenceInContext");
  if (FAILED(planned)) return planned;
  // A non-null occurrence is refused, so a pointer the caller still holds is not overwritten.
  if (!object || !context || occurrence) return E_INVALIDARG;
  const KORPSObject* instance = KORPSObject::Of(object);
  const KORPSObject* where = KORPSObject::Of(context);
  if (!instance || !where || instance->Kind() != KORPSKind::Instance || !instance->Session())
    return E_FAIL;
  // The father is tested, not the instance: for bolt.1 placed in root, the context root passes
  // because a reference is within itself.
  if (where != instance && !instance->Session()->IsWithin(instance->Father(), where)) return E_FAIL;
  return KORPSLinks::Query(instance, iid, occurrence);
}
