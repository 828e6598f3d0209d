// KORPhyProductAdapt: the base class of the KORIProduct extension of a product, with
// fixed defaults only: no children, an empty part number, setters that do nothing,
// and E_NOTIMPL for the rest. No operation reads or changes its argument.
//
// A derived class is installed as the extension and overrides what differs. Stateless.
#pragma once

#include "KORIProduct.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyProductAdapt : public KORIProduct {
 public:
  KORPhyProductAdapt();
  ~KORPhyProductAdapt() override;

  int GetChildrenCount() const override;                            // 0
  void RemoveProduct(KORIProduct_var& product) override;            // nothing
  HRESULT GetPrdInstanceName(KORUnicodeString& name) override;      // E_NOTIMPL
  HRESULT IsReference() override;                                   // E_NOTIMPL
  HRESULT SetPrdInstanceName(KORUnicodeString name) override;       // E_NOTIMPL
  KORUnicodeString GetPartNumber() const override;                  // empty
  void SetPartNumber(const KORUnicodeString& partNumber) override;  // nothing

 private:
  KORPhyProductAdapt(const KORPhyProductAdapt&) = delete;
  KORPhyProductAdapt& operator=(const KORPhyProductAdapt&) = delete;
};
