// KORIPrdInstance: what an instance says about itself as an occurrence: its first
// instance, whether it is visualised, and its movable, visualised and block variants.
// Operations that yield an object hand back one reference owned by the caller.
#pragma once

#include "KORInterface.h"

class KORIPrdIterator;
class KORIPrdObject;

KOR_DECLARE_IID(KORIPrdInstance);

class KOR_HOST_API KORIPrdInstance : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPrdInstance)
  virtual HRESULT GetFirstInstance(KORBaseUnknown*& instance, const IID& iid) = 0;
  virtual KORBoolean IsFirstInstance() = 0;
  virtual HRESULT GetAllMovableInstances(KORIPrdIterator*& iterator, KORIPrdObject* context,
                                         const IID& iid) = 0;
  virtual KORBoolean IsVisualized() = 0;
  virtual HRESULT GetAllVisualizedInstances(KORIPrdIterator*& iterator, const IID& iid) = 0;
  virtual HRESULT GetBlockProduct(KORBaseUnknown*& product, const IID& iid) = 0;
  virtual HRESULT GetMovableProduct(KORBaseUnknown*& product, const IID& iid) = 0;
};

KOR_DECLARE_HANDLE(KORIPrdInstance);
