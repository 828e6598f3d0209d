/*
 * Lists the attributes declared for an object's component type and its base types. The type chain
 * names the types, KORPSAttributeSchema supplies their declarations, and those that pass Meets go
 * to the caller's list with their type and flags.
 */
#include "KORCkePLMNavPublicServices.h"

#include "KORComponent.h"
#include "KORHostFaults.h"
#include "KORPSAttributeSchema.h"
#include "KORPSObject.h"
#include "KORPSTypes.h"

namespace {

bool Meets(KORCkePLMTypeAttrServices::FilteringCriteria criterion, const KORPSAttributeDecl& d) {
  switch (criterion) {
    case KORCkePLMTypeAttrServices::AllAttributes:
      return true;
    case KORCkePLMTypeAttrServices::BasicAttributes:
      return !d.extension;
    case KORCkePLMTypeAttrServices::ExtensionAttributes:
      return d.extension;
  }
  // Reached only for a value outside the enumerators, which ListAttributesFromObject has already
  // refused.
  return false;
}

}  // namespace

// Entries already in list are kept, since it is only appended to. A name declared on two types of
// the chain is listed twice, the base type's first.
HRESULT KORCkePLMNavPublicServices::ListAttributesFromObject(
    KORCkePLMTypeAttrServices::FilteringCriteria criterion, const KORICkeObject_var& object,
    KORListValKORAttributeInfos& list, unsigned char ownTypeOnly) {
  HRESULT planned = KORHostFaults::Enter("KORCkePLMNavPublicServices::ListAttributesFromObject");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = KORPSObject::Of(object);
  if (!self) return E_INVALIDARG;
  // Without this check an unknown criterion would match nothing and look like an object without
  // attributes.
  if (criterion != KORCkePLMTypeAttrServices::AllAttributes &&
      criterion != KORCkePLMTypeAttrServices::BasicAttributes &&
      criterion != KORCkePLMTypeAttrServices::ExtensionAttributes)
    return E_FAIL;
  std::vector<std::string> chain = KORExtensionDictionary::TypeChain(self->TypeName().c_str());
  // The object's own type heads the chain, so cutting it to one element drops the base types.
  if (ownTypeOnly) chain.resize(1);
  // The chain runs from the object's type up; the base types' attributes come first.
  for (auto type = chain.rbegin(); type != chain.rend(); ++type)
    for (const KORPSAttributeDecl& d : KORPSAttributeSchema::Of(*type))
      if (Meets(criterion, d))
        list.Append(KORAttributeInfos(KORPSTypes::Find(d.typeName, d.typePackage),
                                      KORUnicodeString(d.name), d.mandatory ? TRUE : FALSE,
                                      d.writable ? TRUE : FALSE));
  return S_OK;
}
