/*
 * Follows a representation instance's links to its father and to the representation it
 * instantiates, handing both out as client-core entities. The session object is resolved after the
 * host call is entered, and KORPSLinks::EntityOf does the query and decides the error code.
 */
#include "KORPSClientCoreRepInstance.h"

#include "KORHostFaultHook.h"
#include "KORPSLinks.h"

namespace {
// The kind is checked as well as the object, so a plain instance yields null here and its caller
// ends with E_FAIL.
const KORPSObject* RepInstance(const KORBaseUnknown* self) {
  const KORPSObject* object = KORPSObject::Of(self);
  return object && object->Kind() == KORPSKind::RepInstance ? object : nullptr;
}
}  // namespace

HRESULT KORPSClientCoreRepInstance::GetFatherEntity(KORIPLMClientCoreEntity*& father) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMClientCoreRepInstance::GetFatherEntity");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = RepInstance(this);
  return KORPSLinks::EntityOf(self ? self->Father() : nullptr, father);
}

HRESULT KORPSClientCoreRepInstance::GetReferenceEntity(KORIPLMClientCoreEntity*& reference) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMClientCoreRepInstance::GetReferenceEntity");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = RepInstance(this);
  return KORPSLinks::EntityOf(self ? self->Instantiated() : nullptr, reference);
}
