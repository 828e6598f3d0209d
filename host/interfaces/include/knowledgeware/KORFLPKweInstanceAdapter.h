// KORFLPKweInstanceAdapter: the host's base class of the knowledgeware instances of
// product-structure objects. It adds the internal operations through which the
// knowledgeware layer types and valuates an object, each with the host's default:
//
// - TypeInternal: the knowledgeware type of the component's own type;
// - ListSupportedTypesInternal: appends that type when there is one;
// - SetValueInternal: offers the write to DelegateAttributeValuation (through the
//   virtual table) and, when that declines, writes through the component's
//   KORIInstance; GetValueInternal reads through it;
// - List: the names of the component's attributes in the session;
// - DelegateAttributeValuation: declines (E_FAIL).
//
// Objects handed back carry one reference for the caller. Stateless; an extension of
// a component.
#pragma once

#include "KORKweInstanceAdapter.h"

class KOR_HOST_API KORFLPKweInstanceAdapter : public KORKweInstanceAdapter {
 public:
  KORFLPKweInstanceAdapter();
  ~KORFLPKweInstanceAdapter() override;

  // The names of the component's attributes, in the order they were first set; E_FAIL
  // when the component is no object of a session.
  HRESULT List(KORListValKORUnicodeString& names) const override;

  virtual KORIType_var TypeInternal() const;

 protected:
  // Appends TypeInternal() unless it is empty; S_OK.
  virtual HRESULT ListSupportedTypesInternal(KORListValKORIType_var& types) const;
  // E_INVALIDARG for an empty value; DelegateAttributeValuation's code when it
  // succeeds; otherwise the component's KORIInstance::SetAttributeValue code (E_FAIL
  // without KORIInstance).
  virtual HRESULT SetValueInternal(const KORUnicodeString& name, const KORIValue_var& value);
  // The attribute's value into value (which must be null), one reference for the caller;
  // E_FAIL when there is none.
  virtual HRESULT GetValueInternal(const KORUnicodeString& name, KORIValue*& value) const;

 public:
  virtual KORBoolean IsTypedByDiscipline() const;                                         // FALSE
  virtual KORBoolean IsDisciplineAttributeOptimized(const KORUnicodeString& name) const;  // FALSE
  // The key of the modeler object: the component's type name.
  virtual KORString GetModelerKey() const;
  // Takes over the valuation of an attribute; E_FAIL declines it.
  virtual HRESULT DelegateAttributeValuation(const KORUnicodeString& name,
                                             const KORIValue_var& value);
};
