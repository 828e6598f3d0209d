/*
 * Gives access to the installed back end's type dictionary and converts between session values and
 * KORIValue objects, with KORPSValueObject doing the conversion both ways. A failing fault hook
 * makes GetTypeDictionary and NewValue return null handles, so callers must test them.
 */
#include "KORGlobalFunctions.h"

#include "KORHostBackEnd.h"
#include "KORHostFaultHook.h"
#include "KORPSValueObject.h"

KORITypeDictionary_var KORGlobalFunctions::GetTypeDictionary() {
  if (FAILED(KORHostFaults::Enter("KORGlobalFunctions::GetTypeDictionary")))
    return KORITypeDictionary_var();
  KORHostBackEnd* backEnd = KORHostBackEnd::Installed();
  KORITypeDictionary* dictionary = backEnd ? backEnd->TypeDictionary() : nullptr;
  if (!dictionary) return KORITypeDictionary_var();
  return KORITypeDictionary_var(KORRetain, dictionary);
}

KORIValue_var KORGlobalFunctions::NewValue(const KORPSValue& value) {
  if (FAILED(KORHostFaults::Enter("KORGlobalFunctions::NewValue"))) return KORIValue_var();
  return KORIValue_var(KORAttach, new KORPSValueObject(value));
}

KORPSValue KORGlobalFunctions::ValueOf(const KORIValue& value) {
  return KORPSValueObject::ToSessionValue(value);
}
