// KORPhyPrdInstanceAdapt: the base class of the KORIPrdInstance extension of an
// instance, with the default answers: the instance is its own first instance, is a
// first instance and is visualised; the movable, visualised, block and flexible
// variants are not supported (E_NOTIMPL, arguments left as they are).
//
// Stateless. Objects handed back carry one reference for the caller.
#pragma once

#include "KORIPrdInstance.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyPrdInstanceAdapt : public KORIPrdInstance {
 public:
  KORPhyPrdInstanceAdapt();
  ~KORPhyPrdInstanceAdapt() override;

  // This object queried for iid; instance goes to QueryInterface as it is.
  HRESULT GetFirstInstance(KORBaseUnknown*& instance, const IID& iid) override;
  KORBoolean IsFirstInstance() override;  // TRUE
  HRESULT GetAllMovableInstances(KORIPrdIterator*& iterator, KORIPrdObject* context,
                                 const IID& iid) override;  // E_NOTIMPL
  KORBoolean IsVisualized() override;                       // TRUE
  HRESULT GetAllVisualizedInstances(KORIPrdIterator*& iterator,
                                    const IID& iid) override;                    // E_NOTIMPL
  HRESULT GetBlockProduct(KORBaseUnknown*& product, const IID& iid) override;    // E_NOTIMPL
  HRESULT GetMovableProduct(KORBaseUnknown*& product, const IID& iid) override;  // E_NOTIMPL

  // Not virtual; both E_NOTIMPL.
  HRESULT GetAllFlexibleInstances(KORIPrdIterator*& iterator, KORIPrdObject* context,
                                  const IID& iid);
  HRESULT GetFlexibleProduct(KORBaseUnknown*& product, const IID& iid);

 private:
  KORPhyPrdInstanceAdapt(const KORPhyPrdInstanceAdapt&) = delete;
  KORPhyPrdInstanceAdapt& operator=(const KORPhyPrdInstanceAdapt&) = delete;
};
