/*
 * Answers for an entity's modeler object by querying the entity's own component for the caller's
 * interface.
 */
#include "KORPSClientCoreEntity.h"

#include "KORHostFaultHook.h"
#include "KORPSLinks.h"

HRESULT KORPSClientCoreEntity::QueryModelerObject(const IID& iid, KORBaseUnknown*& object) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMClientCoreEntity::QueryModelerObject");
  if (FAILED(planned)) return planned;
  // Query nulls its output first, so a pointer already set would be lost.
  if (object) return E_INVALIDARG;
  return KORPSLinks::Query(BaseObjectNoCall(), iid, object);
}
