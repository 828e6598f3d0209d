// KORIPLMProducts: the products (instances) aggregated directly under a product.
// The editing operations take edition parameters that only the host reads.
#pragma once

#include "KORInterface.h"
#include "KORListVal.h"
#include "KORUnicodeString.h"

class KORIPrdIterator;
class KORIVisitor;
class KORPrdEditionParameters;

KOR_DECLARE_IID(KORIPLMProducts);

class KOR_HOST_API KORIPLMProducts : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMProducts)
  virtual HRESULT AddProduct(KORIPLMProducts* reference, KORBaseUnknown*& instance, const IID& iid,
                             const KORPrdEditionParameters* parameters) = 0;
  virtual HRESULT AddProducts(KORListValKORBaseUnknown_var& references,
                              KORListValKORBaseUnknown_var& instances,
                              const KORPrdEditionParameters* parameters) = 0;
  virtual HRESULT RemoveProduct(KORIPLMProducts* instance,
                                const KORPrdEditionParameters* parameters) = 0;
  virtual HRESULT RemoveProductByName(KORUnicodeString& name,
                                      const KORPrdEditionParameters* parameters) = 0;
  // The number of products directly under this one.
  virtual HRESULT Count(int& count) = 0;
  // The product of that instance name, one reference for the caller.
  virtual HRESULT GetProductByName(KORUnicodeString& name, KORIPLMProducts*& product) = 0;
  // An iterator over the products directly under this one, each item queried for iid;
  // one reference for the caller. The meaning of flag is the implementation's.
  virtual HRESULT Iterator(KORIPrdIterator*& iterator, const IID& iid, unsigned char flag) = 0;
  virtual HRESULT ReplaceProduct(KORIPLMProducts* oldInstance, KORIPLMProducts* newReference,
                                 unsigned char keepPosition, KORIPLMProducts*& newInstance,
                                 const KORPrdEditionParameters* parameters) = 0;
  virtual HRESULT VisitChildren(KORIVisitor* visitor) = 0;
};

KOR_DECLARE_HANDLE(KORIPLMProducts);
