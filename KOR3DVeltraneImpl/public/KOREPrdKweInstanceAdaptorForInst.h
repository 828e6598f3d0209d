// KOREPrdKweInstanceAdaptorForInst: the base class of the knowledgeware instance
// (KORIParmPublisher extension) of a product instance.
//
// A visit hands over the instance's reference (as KORIPrdObject); the owner is the
// father product; the instance also supports the type "Positioned3DObject" of
// "Standard"; the attribute "V_IsFixedInstance" is valuated through the component's
// model attributes. Everything else is the host base's.
//
// Stateless. GetOwner's answer carries one reference for the caller; arguments are
// lent, and the visitor is never released.
#pragma once

#include "KORFLPKweInstanceAdapter.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KOREPrdKweInstanceAdaptorForInst : public KORFLPKweInstanceAdapter {
 public:
  KOREPrdKweInstanceAdaptorForInst();
  ~KOREPrdKweInstanceAdaptorForInst() override;

  // Nothing for a null visitor. recursive non-zero: this object's own VisitChildren
  // (through the virtual table) with a recursive wrapper of visitor and 0. Otherwise
  // the reference, unless the object is itself a reference; Visit's answer is ignored.
  void VisitChildren(KORIVisitor* visitor, int recursive) override;
  // The father product as KORIInstance, or null.
  KORIInstance* GetOwner() const override;
  // "V_IsFixedInstance" with a value: the model attributes' SetBooleanAttribute code
  // (E_FAIL when the component has none, and nothing is written). Anything else: E_FAIL.
  HRESULT DelegateAttributeValuation(const KORUnicodeString& name,
                                     const KORIValue_var& value) override;

 protected:
  // The base's types, then "Positioned3DObject" of "Standard" when the type dictionary
  // has it. With a dictionary, the lookup's code; without, the base's.
  HRESULT ListSupportedTypesInternal(KORListValKORIType_var& types) const override;

 private:
  KOREPrdKweInstanceAdaptorForInst(const KOREPrdKweInstanceAdaptorForInst&) = delete;
  KOREPrdKweInstanceAdaptorForInst& operator=(const KOREPrdKweInstanceAdaptorForInst&) = delete;
};
