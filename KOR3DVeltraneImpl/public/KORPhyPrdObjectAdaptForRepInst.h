// KORPhyPrdObjectAdaptForRepInst: the base class of the KORIPrdObject extension of a
// representation instance. Its father product and its representation reference come
// through the PLM client core, as an instance's do; it supports no instance
// operations (E_NOTIMPL) and is neither a reference, a root nor an instance of
// anything.
//
// Abstract: a derived class names the base type of its components (GetBaseTypeName).
// Stateless. Objects handed back carry one reference for the caller; arguments are
// lent.
#pragma once

#include "KORIPLMClientCoreEntity.h"
#include "KORIPrdObject.h"
#include "KORUnicodeString.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyPrdObjectAdaptForRepInst : public KORIPrdObject {
 public:
  KORPhyPrdObjectAdaptForRepInst();
  ~KORPhyPrdObjectAdaptForRepInst() override;

  // father must be null; every failure before the father's entity gives E_INVALIDARG.
  HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) override;
  // This object's GetFatherProduct.
  HRESULT GetRootFather(KORBaseUnknown*& root, const IID& iid) override;
  // The representation reference; reference must be null.
  HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) override;
  KORBoolean IsReference() override;  // FALSE
  HRESULT FindInstance(KORIPrdObject* context, KORBaseUnknown*& instance,
                       const IID& iid) override;                                 // E_NOTIMPL
  HRESULT GetInstances(KORIPrdIterator*& iterator, const IID& iid) override;     // E_NOTIMPL
  HRESULT GetAllInstances(KORIPrdIterator*& iterator, const IID& iid) override;  // E_NOTIMPL
  HRESULT GetAllInstancesInContexts(KORListValKORBaseUnknown_var* contexts,
                                    KORIPrdIterator*& iterator,
                                    const IID& iid) override;    // E_NOTIMPL
  KORBoolean IsAnInstanceOf(KORIPrdObject* reference) override;  // FALSE
  KORBoolean IsRoot() override;                                  // FALSE

  // The name of the base type whose client-core entity the adapter works from.
  virtual KORUnicodeString GetBaseTypeName() const = 0;

 private:
  KORPhyPrdObjectAdaptForRepInst(const KORPhyPrdObjectAdaptForRepInst&) = delete;
  KORPhyPrdObjectAdaptForRepInst& operator=(const KORPhyPrdObjectAdaptForRepInst&) = delete;

  // As KORPhyPrdObjectAdaptForInst::GetBaseEntity.
  HRESULT GetBaseEntity(const KORBaseUnknown_var& object, KORIPLMClientCoreEntity*& entity);
};
