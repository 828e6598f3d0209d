/*
 * Follows an instance's links to its father and to the reference it instantiates, and returns them
 * as client-core entities. Both methods enter the host call, resolve the session object and leave
 * the output check and the query to KORPSLinks::EntityOf.
 */
#include "KORPSClientCoreInstance.h"

#include "KORHostFaultHook.h"
#include "KORPSLinks.h"

namespace {
const KORPSObject* Instance(const KORBaseUnknown* self) {
  const KORPSObject* object = KORPSObject::Of(self);
  return object && object->Kind() == KORPSKind::Instance ? object : nullptr;
}
}  // namespace

HRESULT KORPSClientCoreInstance::GetFatherEntity(KORIPLMClientCoreEntity*& father) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMClientCoreInstance::GetFatherEntity");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = Instance(this);
  // A component that is not an instance passes null, which gives E_FAIL; a father already set is
  // refused before that with E_INVALIDARG.
  return KORPSLinks::EntityOf(self ? self->Father() : nullptr, father);
}

HRESULT KORPSClientCoreInstance::GetReferenceEntity(KORIPLMClientCoreEntity*& reference) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMClientCoreInstance::GetReferenceEntity");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = Instance(this);
  return KORPSLinks::EntityOf(self ? self->Instantiated() : nullptr, reference);
}
