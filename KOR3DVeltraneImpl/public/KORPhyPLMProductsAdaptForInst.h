// KORPhyPLMProductsAdaptForInst: the base class of the KORIPLMProducts extension of an
// instance. The products under an instance are those of its reference: Count,
// GetProductByName and Iterator are handed, arguments unchanged, to the
// KORIPLMProducts of the reference that the instance's KORIPrdObject gives, and their
// answers come back unchanged. Editing and visiting are refused with fixed codes that
// touch no argument.
//
// A derived class is installed as the extension and overrides what differs. Stateless;
// what the reference hands out belongs to the caller.
#pragma once

#include "KORIPLMProducts.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyPLMProductsAdaptForInst : public KORIPLMProducts {
 public:
  KORPhyPLMProductsAdaptForInst();
  ~KORPhyPLMProductsAdaptForInst() override;

  HRESULT AddProduct(KORIPLMProducts* reference, KORBaseUnknown*& instance, const IID& iid,
                     const KORPrdEditionParameters* parameters) override;  // E_INVALIDARG
  HRESULT AddProducts(KORListValKORBaseUnknown_var& references,
                      KORListValKORBaseUnknown_var& instances,
                      const KORPrdEditionParameters* parameters) override;  // E_INVALIDARG
  HRESULT RemoveProduct(KORIPLMProducts* instance,
                        const KORPrdEditionParameters* parameters) override;  // E_FAIL
  HRESULT RemoveProductByName(KORUnicodeString& name,
                              const KORPrdEditionParameters* parameters) override;  // E_FAIL
  // The three reading operations: E_FAIL, arguments untouched, when the instance has
  // no KORIPrdObject or no reference with KORIPLMProducts; else the reference's answer.
  HRESULT Count(int& count) override;
  HRESULT GetProductByName(KORUnicodeString& name, KORIPLMProducts*& product) override;
  HRESULT Iterator(KORIPrdIterator*& iterator, const IID& iid, unsigned char flag) override;
  HRESULT ReplaceProduct(KORIPLMProducts* oldInstance, KORIPLMProducts* newReference,
                         unsigned char keepPosition, KORIPLMProducts*& newInstance,
                         const KORPrdEditionParameters* parameters) override;  // E_INVALIDARG
  HRESULT VisitChildren(KORIVisitor* visitor) override;                        // E_NOTIMPL

 private:
  KORPhyPLMProductsAdaptForInst(const KORPhyPLMProductsAdaptForInst&) = delete;
  KORPhyPLMProductsAdaptForInst& operator=(const KORPhyPLMProductsAdaptForInst&) = delete;
};
