// KORIProduct: what a product says of itself as a node of the structure: its
// children count, its instance name and its part number.
#pragma once

#include "KORInterface.h"
#include "KORUnicodeString.h"

class KORIProduct;
KOR_DECLARE_IID(KORIProduct);
typedef KORVar<KORIProduct> KORIProduct_var;

class KOR_HOST_API KORIProduct : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIProduct)
  virtual int GetChildrenCount() const = 0;
  // Removes that child product from this one.
  virtual void RemoveProduct(KORIProduct_var& product) = 0;
  virtual HRESULT GetPrdInstanceName(KORUnicodeString& name) = 0;
  // An HRESULT, not a one-byte boolean: S_OK for a reference, S_FALSE otherwise.
  virtual HRESULT IsReference() = 0;
  virtual HRESULT SetPrdInstanceName(KORUnicodeString name) = 0;
  virtual KORUnicodeString GetPartNumber() const = 0;
  virtual void SetPartNumber(const KORUnicodeString& partNumber) = 0;
};
