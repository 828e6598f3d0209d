/*
 * Answers a component's identifier set with the text of its PLM_ExternalID attribute, read through
 * the component's own KORIInstance.
 */
#include "KOREPLMIdentifierSetPsiForInstAdaptor.h"

#include "KORIInstance.h"

KOREPLMIdentifierSetPsiForInstAdaptor::KOREPLMIdentifierSetPsiForInstAdaptor() = default;

KOREPLMIdentifierSetPsiForInstAdaptor::~KOREPLMIdentifierSetPsiForInstAdaptor() = default;

HRESULT KOREPLMIdentifierSetPsiForInstAdaptor::GetIdentifierSet(KORUnicodeString& identifierSet) {
  const KORIInstance_var instance(this);
  if (!instance) return E_FAIL;
  // Emptied before the read, so a missing attribute gives an empty string with S_OK, not the
  // caller's old text.
  identifierSet.Resize(0);
  const KORUnicodeString name("PLM_ExternalID");
  const KORIValue_var value(KORAttach, instance->GetAttributeValue(name));
  if (!!value) identifierSet = value->ValueAsString();
  return S_OK;
}
