/*
 * Stores and reads booleans in the session object's attribute store. The setter goes straight to
 * SetAttribute without asking whether the attribute is read-only.
 */
#include "KORPSModelAttributes.h"

#include "KORHostFaultHook.h"
#include "KORPSObject.h"

HRESULT KORPSModelAttributes::SetBooleanAttribute(const KORString& name, unsigned char value) {
  HRESULT planned = KORHostFaults::Enter("KORIPsiModelAttributes::SetBooleanAttribute");
  if (FAILED(planned)) return planned;
  KORPSObject* self = KORPSObject::Of(this);
  if (!self || name.GetLengthInChar() == 0) return E_FAIL;
  // Any nonzero byte is stored as true, so a value written as 2 is read back as TRUE.
  self->SetAttribute(name.CastToCharPtr(), KORPSValue::OfBoolean(value != 0));
  return S_OK;
}

HRESULT KORPSModelAttributes::GetBooleanAttribute(const KORString& name, unsigned char& value) {
  HRESULT planned = KORHostFaults::Enter("KORIPsiModelAttributes::GetBooleanAttribute");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = KORPSObject::Of(this);
  const KORPSValue* stored = self ? self->FindAttribute(name.CastToCharPtr()) : nullptr;
  // A value of another kind is not converted: the call fails and the caller's value stays
  // untouched.
  if (!stored || stored->kind != KORPSValue::Boolean) return E_FAIL;
  value = stored->boolean ? TRUE : FALSE;
  return S_OK;
}
