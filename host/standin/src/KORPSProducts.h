// The session's KORIPLMProducts extension, on references: the products aggregated
// directly under a reference are the instances whose father it is.
//
// - Count: how many instances lie directly under the reference.
// - GetProductByName: the instance of that name (the name it was created with) as its
//   KORIPLMProducts; product must be null (E_INVALIDARG). E_FAIL when no instance has
//   the name, the query's code when the instance has no KORIPLMProducts.
// - Iterator: iterator must be null (E_INVALIDARG). Flag 0 walks the instances
//   directly under the reference, in creation order; any other flag walks them and
//   then the representation instances under the reference, in creation order. Items
//   are queried for iid; objects without it are left out.
// - The editing operations and VisitChildren: the session edits its structure through
//   its own calls only, so they answer E_NOTIMPL and touch no argument.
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
  HRESULT GetProductByName(KORUnicodeString& name, KORIPLMProducts*& product) override;
  HRESULT Iterator(KORIPrdIterator*& iterator, const IID& iid, unsigned char flag) override;
  HRESULT ReplaceProduct(KORIPLMProducts* oldInstance, KORIPLMProducts* newReference,
                         unsigned char keepPosition, KORIPLMProducts*& newInstance,
                         const KORPrdEditionParameters* parameters) override;
  HRESULT VisitChildren(KORIVisitor* visitor) override;
};
