/*
 * Stores three application properties of a session object as attributes; the setters differ only
 * in the operation they announce and the attribute they write, and Store does the work.
 */
#include "KORPSPropertiesForApplication.h"

#include "KORGlobalFunctions.h"
#include "KORHostFaultHook.h"
#include "KORPSObject.h"

HRESULT KORPSPropertiesForApplication::SetApplicationNatureValue(const KORIValue* value) {
  return Store("KORIPsiPLMPropertiesForApplication::SetApplicationNatureValue", "V_nature", value);
}

HRESULT KORPSPropertiesForApplication::SetApplicationDisciplineValue(const KORIValue* value) {
  return Store("KORIPsiPLMPropertiesForApplication::SetApplicationDisciplineValue", "V_discipline",
               value);
}

HRESULT KORPSPropertiesForApplication::SetApplicationUsageValue(const KORIValue* value) {
  return Store("KORIPsiPLMPropertiesForApplication::SetApplicationUsageValue", "V_usage", value);
}

HRESULT KORPSPropertiesForApplication::Store(const char* operation, const char* attribute,
                                             const KORIValue* value) {
  // A planned failure comes first, then a null value gives E_INVALIDARG, then a component that is
  // no session object gives E_FAIL; in these cases nothing is stored.
  HRESULT planned = KORHostFaults::Enter(operation);
  if (FAILED(planned)) return planned;
  if (!value) return E_INVALIDARG;
  KORPSObject* self = KORPSObject::Of(this);
  if (!self) return E_FAIL;
  self->SetAttribute(attribute, KORGlobalFunctions::ValueOf(*value));
  return S_OK;
}
