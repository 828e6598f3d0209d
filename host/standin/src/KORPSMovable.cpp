/*
 * Computes where an instance sits, either in its father or in the top reference of its chain. Both
 * methods enter the host call and accept only an instance whose session still exists; Absolute
 * then climbs from father to father, composing placements.
 */
#include "KORPSMovable.h"

#include "KORHostFaultHook.h"
#include "KORPSSession.h"

namespace {

const KORPSObject* LiveInstance(const KORBaseUnknown* self) {
  const KORPSObject* object = KORPSObject::Of(self);
  if (!object || object->Kind() != KORPSKind::Instance || !object->Session()) return nullptr;
  return object;
}

// The placement of instance in the top reference of its chain, and that reference.
// The chain ends: the session refuses an instance that would make a cycle.
KORMathTransformation Absolute(const KORPSObject* instance, KORPSObject*& top) {
  KORMathTransformation position = instance->Placement();
  top = instance->Father();
  for (;;) {
    // The climb goes through the father's first instance only, so further instances of the same
    // reference have no effect. A reference without instances is the top.
    const KORPSObject* above = top->FirstInstance();
    if (!above) return position;
    instance = above;
    // The upper placement goes on the left. For c in B, with b the first instance of B in A, the
    // result is b's placement times c's, and top ends as A if A has no instance.
    position = instance->Placement() * position;
    top = instance->Father();
  }
}

}  // namespace

KORMathTransformation KORPSMovable::GetRelativePosition(KORBaseUnknown_var* frame, int* status,
                                                        KORBoolean local) {
  HRESULT planned = KORHostFaults::Enter("KORIMovable::GetRelativePosition");
  const KORPSObject* self = LiveInstance(this);
  // There is no HRESULT to return, so failure shows as status 1, an emptied frame and a default
  // transformation; both pointers are optional.
  if (FAILED(planned) || !self) {
    if (frame) frame->Clear();
    if (status) *status = 1;
    return KORMathTransformation();
  }
  KORPSObject* in = self->Father();
  // In the non-local case Absolute replaces the father in this variable with the top reference, so
  // the frame matches the position returned.
  KORMathTransformation position = local ? self->Placement() : Absolute(self, in);
  if (frame) *frame = in;
  if (status) *status = 0;
  return position;
}

HRESULT KORPSMovable::GetAbsolutePosition(KORMathTransformation& position) {
  HRESULT planned = KORHostFaults::Enter("KORIMovable::GetAbsolutePosition");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = LiveInstance(this);
  if (!self) return E_FAIL;
  KORPSObject* top = nullptr;
  position = Absolute(self, top);
  return S_OK;
}
