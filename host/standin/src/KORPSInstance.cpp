/*
 * Reads and writes the attribute store of the session object behind the component, and answers
 * view requests with the instance itself. Each method enters the host call first and then resolves
 * the session object through KORPSObject::Of.
 */
#include "KORPSInstance.h"

#include "KORAttributeDictionary.h"
#include "KORGlobalFunctions.h"
#include "KORHostFaultHook.h"
#include "KORPSObject.h"
#include "KORPSTypes.h"
#include "KORPSValueObject.h"

KORIInstance* KORPSInstance::GetInstanceForType(const KORIType_var& type) {
  if (FAILED(KORHostFaults::Enter("KORIInstance::GetInstanceForType"))) return nullptr;
  const KORPSObject* self = KORPSObject::Of(this);
  if (!self || !type || !KORPSTypes::HasView(self->TypeName().Text(), type)) return nullptr;
  // A view of this host is the instance itself.
  AddRef();
  // The reference added above belongs to the caller, who must release it even though the pointer
  // is the same object.
  return this;
}

KORIValue* KORPSInstance::GetAttributeValue(const KORUnicodeString& name) {
  if (FAILED(KORHostFaults::Enter("KORIInstance::GetAttributeValue"))) return nullptr;
  const KORPSObject* self = KORPSObject::Of(this);
  const KORPSValue* value = self ? self->FindAttribute(name.Text()) : nullptr;
  // Null can mean a planned failure, a component without a session object or an attribute that is
  // not stored; the caller cannot tell these apart.
  return value ? new KORPSValueObject(*value) : nullptr;
}

HRESULT KORPSInstance::SetAttributeValue(const KORUnicodeString& name, const KORIValue_var& value) {
  HRESULT planned = KORHostFaults::Enter("KORIInstance::SetAttributeValue");
  if (FAILED(planned)) return planned;
  if (!value) return E_INVALIDARG;
  KORPSObject* self = KORPSObject::Of(this);
  // Read-only can come from the object itself or from the schema of its type; either one is enough
  // to refuse the write.
  if (!self || self->IsReadOnly(name.Text()) ||
      KORAttributeDictionary::IsReadOnly(self->TypeName().CastToCharPtr(), name.ConvertToChar()))
    return E_FAIL;
  self->SetAttribute(name.Text(), KORGlobalFunctions::ValueOf(*value.Get()));
  return S_OK;
}
