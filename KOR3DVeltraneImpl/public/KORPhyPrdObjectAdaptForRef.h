// KORPhyPrdObjectAdaptForRef: the base class of the KORIPrdObject extension of a
// reference. A reference is its own reference and its own root, has no father
// product, and stands for itself in its own context; its instances come from the
// product navigator of its component.
//
// Stateless. Objects handed back carry one reference for the caller; arguments are
// lent.
#pragma once

#include "KORIPrdObject.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyPrdObjectAdaptForRef : public KORIPrdObject {
 public:
  KORPhyPrdObjectAdaptForRef();
  ~KORPhyPrdObjectAdaptForRef() override;

  HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) override;  // E_FAIL
  // This object queried for iid; root goes to QueryInterface as it is.
  HRESULT GetRootFather(KORBaseUnknown*& root, const IID& iid) override;
  // This object queried for iid; reference goes to QueryInterface as it is.
  HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) override;
  KORBoolean IsReference() override;  // TRUE
  // This object queried for iid when context stands for it, else E_FAIL; context must
  // be non-null and instance null (E_INVALIDARG).
  HRESULT FindInstance(KORIPrdObject* context, KORBaseUnknown*& instance, const IID& iid) override;
  HRESULT GetInstances(KORIPrdIterator*& iterator, const IID& iid) override;  // E_NOTIMPL
  // As an instance's: iterator must be null; E_FAIL without navigator or iterator.
  HRESULT GetAllInstances(KORIPrdIterator*& iterator, const IID& iid) override;
  HRESULT GetAllInstancesInContexts(KORListValKORBaseUnknown_var* contexts,
                                    KORIPrdIterator*& iterator, const IID& iid) override;
  KORBoolean IsAnInstanceOf(KORIPrdObject* reference) override;  // FALSE
  KORBoolean IsRoot() override;                                  // TRUE

 private:
  KORPhyPrdObjectAdaptForRef(const KORPhyPrdObjectAdaptForRef&) = delete;
  KORPhyPrdObjectAdaptForRef& operator=(const KORPhyPrdObjectAdaptForRef&) = delete;
};
