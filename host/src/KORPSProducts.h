// The session's KORIPLMProducts extension, on references: the instances whose father
// is the reference, in creation order. Editing is not offered (E_NOTIMPL).
#pragma once

#include "KORIPLMProducts.h"

class KORPSProducts : public KORIPLMProducts {
 public:
  HRESULT AddProduct(KORIPLMProducts* reference, KORBaseUnknown*& instance, const IID& iid,
                     const KORPrdEditionParameters* parameters) override;
  HRESULT AddProducts(KORListValKORBaseUnknown_var& references,
                      KORListValKORBaseUnknown_var& instances,
                      const KORPrdEditionParameters* parameters) override;
  HRESULT RemoveProduct(KORIPLMProducts* instance,
                        const KORPrdEditionParameters* parameters) override;
  HRESULT RemoveProductByName(KORUnicodeString& name,
                              const KORPrdEditionParameters* parameters) override;
  HRESULT Count(int& count) override;
  // product must be null; E_FAIL when no instance under the reference has that name.
  HRESULT GetProductByName(KORUnicodeString& name, KORIPLMProducts*& product) override;
  // iterator must be null. Instances without iid are left out; flag is not read.
  HRESULT Iterator(KORIPrdIterator*& iterator, const IID& iid, unsigned char flag) override;
  HRESULT ReplaceProduct(KORIPLMProducts* oldInstance, KORIPLMProducts* newReference,
                         unsigned char keepPosition, KORIPLMProducts*& newInstance,
                         const KORPrdEditionParameters* parameters) override;
  // Hands visitor each instance under the reference; stops at the first failure.
  HRESULT VisitChildren(KORIVisitor* visitor) override;
};
