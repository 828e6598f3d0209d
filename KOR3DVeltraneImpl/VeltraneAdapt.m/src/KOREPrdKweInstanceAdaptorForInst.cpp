/*
 * Presents a product instance to the knowledgeware. A visitor gets the instance's reference as its
 * one direct child, and the owner is the father product; both come from the shared bodies. The
 * supported types are those of the base class plus one looked up in the type dictionary, and a
 * boolean valuation is passed on to the component's model attributes.
 */
#include "KOREPrdKweInstanceAdaptorForInst.h"

#include "KOREPrdKweBodies.h"
#include "KORGlobalFunctions.h"
#include "KORIPrdObject.h"
#include "KORIPsiModelAttributes.h"

namespace bodies = KOREPrdKweBodies;

KOREPrdKweInstanceAdaptorForInst::KOREPrdKweInstanceAdaptorForInst() = default;

KOREPrdKweInstanceAdaptorForInst::~KOREPrdKweInstanceAdaptorForInst() = default;

void KOREPrdKweInstanceAdaptorForInst::VisitChildren(KORIVisitor* visitor, int recursive) {
  if (bodies::HandledBeforeDirectWalk(*this, visitor, recursive)) return;
  // The last argument makes this a no-op when the object is itself a reference.
  bodies::VisitReference(*this, visitor, IID_KORIPrdObject, true);
}

KORIInstance* KOREPrdKweInstanceAdaptorForInst::GetOwner() const { return bodies::Owner(*this); }

HRESULT KOREPrdKweInstanceAdaptorForInst::ListSupportedTypesInternal(
    KORListValKORIType_var& types) const {
  // This code is returned only when there is no dictionary; otherwise the lookup's code replaces
  // it, while the types the base class listed stay in the list.
  HRESULT hr = KORFLPKweInstanceAdapter::ListSupportedTypesInternal(types);
  KORITypeDictionary_var dictionary = KORGlobalFunctions::GetTypeDictionary();
  if (!dictionary) return hr;
  KORIType_var type;
  hr = dictionary->FindTypeByNames("Positioned3DObject", "Standard", type);
  // A lookup that succeeds without a type adds nothing, and its success code still goes back.
  if (SUCCEEDED(hr) && !!type) types.Append(type);
  return hr;
}

HRESULT KOREPrdKweInstanceAdaptorForInst::DelegateAttributeValuation(const KORUnicodeString& name,
                                                                     const KORIValue_var& value) {
  KORIPsiModelAttributes_var model(this);
  if (name.Compare("V_IsFixedInstance") != 2 || !value) return E_FAIL;
  // A component without model attributes cannot take the valuation: declined, and
  // nothing is read or written.
  if (!model) return E_FAIL;
  const KORBoolean fixed = value->ValueAsBoolean();
  const KORString attribute(name.ConvertToChar());
  return model->SetBooleanAttribute(attribute, fixed);
}
