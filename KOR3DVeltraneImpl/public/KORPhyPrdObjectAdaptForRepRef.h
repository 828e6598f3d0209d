// KORPhyPrdObjectAdaptForRepRef: the base class of the KORIPrdObject extension of a
// representation reference. It answers only that it is a root, is not a reference
// and is no instance of anything; every navigation operation returns E_NOTIMPL and
// leaves its arguments as they are.
//
// Stateless.
#pragma once

#include "KORIPrdObject.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyPrdObjectAdaptForRepRef : public KORIPrdObject {
 public:
  KORPhyPrdObjectAdaptForRepRef();
  ~KORPhyPrdObjectAdaptForRepRef() override;

  HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) override;       // E_NOTIMPL
  HRESULT GetRootFather(KORBaseUnknown*& root, const IID& iid) override;            // E_NOTIMPL
  HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) override;  // E_NOTIMPL
  KORBoolean IsReference() override;                                                // FALSE
  HRESULT FindInstance(KORIPrdObject* context, KORBaseUnknown*& instance,
                       const IID& iid) override;                                 // E_NOTIMPL
  HRESULT GetInstances(KORIPrdIterator*& iterator, const IID& iid) override;     // E_NOTIMPL
  HRESULT GetAllInstances(KORIPrdIterator*& iterator, const IID& iid) override;  // E_NOTIMPL
  HRESULT GetAllInstancesInContexts(KORListValKORBaseUnknown_var* contexts,
                                    KORIPrdIterator*& iterator,
                                    const IID& iid) override;    // E_NOTIMPL
  KORBoolean IsAnInstanceOf(KORIPrdObject* reference) override;  // FALSE
  KORBoolean IsRoot() override;                                  // TRUE

 private:
  KORPhyPrdObjectAdaptForRepRef(const KORPhyPrdObjectAdaptForRepRef&) = delete;
  KORPhyPrdObjectAdaptForRepRef& operator=(const KORPhyPrdObjectAdaptForRepRef&) = delete;
};
