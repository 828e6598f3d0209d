// KORIPrdObject: navigation of a product-structure object (instance, reference,
// representation instance or representation reference). Operations that yield an
// object take a null out pointer and the interface wanted, and hand back one reference
// owned by the caller.
#pragma once

#include "KORInterface.h"
#include "KORListVal.h"

class KORIPrdIterator;

KOR_DECLARE_IID(KORIPrdObject);

class KOR_HOST_API KORIPrdObject : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPrdObject)
  virtual HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) = 0;
  virtual HRESULT GetRootFather(KORBaseUnknown*& root, const IID& iid) = 0;
  virtual HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) = 0;
  virtual KORBoolean IsReference() = 0;
  virtual HRESULT FindInstance(KORIPrdObject* context, KORBaseUnknown*& instance,
                               const IID& iid) = 0;
  virtual HRESULT GetInstances(KORIPrdIterator*& iterator, const IID& iid) = 0;
  virtual HRESULT GetAllInstances(KORIPrdIterator*& iterator, const IID& iid) = 0;
  virtual HRESULT GetAllInstancesInContexts(KORListValKORBaseUnknown_var* contexts,
                                            KORIPrdIterator*& iterator, const IID& iid) = 0;
  virtual KORBoolean IsAnInstanceOf(KORIPrdObject* reference) = 0;
  virtual KORBoolean IsRoot() = 0;
};

KOR_DECLARE_HANDLE(KORIPrdObject);
