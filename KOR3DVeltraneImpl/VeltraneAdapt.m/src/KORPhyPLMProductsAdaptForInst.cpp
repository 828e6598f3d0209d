/*
 * Lets a product instance answer as a KORIPLMProducts by reading from its reference. Count, lookup
 * by name and iteration go through OnReference, which finds the reference for each call and keeps
 * nothing between calls. The editing methods refuse without looking at their arguments, so the
 * structure is not changed through this adapter.
 */
#include "KORPhyPLMProductsAdaptForInst.h"

#include "KORIPrdObject.h"

namespace {

// op on the KORIPLMProducts of the reference of adapter's instance, its code returned
// as it is; E_FAIL when there is no such reference.
template <class Op>
HRESULT OnReference(const KORBaseUnknown& adapter, Op op) {
  KORIPrdObject_var instance(adapter.GetImpl(0));
  if (!instance) return E_FAIL;
  // Holds the reference until op has returned; op must not keep the KORIPLMProducts& it is given
  // beyond that.
  KORHeldRef<KORBaseUnknown> reference;
  if (FAILED(instance->GetReferenceObject(reference.Out(), IID_KORIPLMProducts)) || !reference)
    return E_FAIL;
  // The downcast is valid only because the query above asked for IID_KORIPLMProducts; change the
  // two together.
  return op(*static_cast<KORIPLMProducts*>(reference.Get()));
}

}  // namespace

KORPhyPLMProductsAdaptForInst::KORPhyPLMProductsAdaptForInst() = default;

KORPhyPLMProductsAdaptForInst::~KORPhyPLMProductsAdaptForInst() = default;

// Additions are refused with E_INVALIDARG whatever is passed, and the out-parameter is not
// written.
HRESULT KORPhyPLMProductsAdaptForInst::AddProduct(KORIPLMProducts*, KORBaseUnknown*&, const IID&,
                                                  const KORPrdEditionParameters*) {
  return E_INVALIDARG;
}

HRESULT KORPhyPLMProductsAdaptForInst::AddProducts(KORListValKORBaseUnknown_var&,
                                                   KORListValKORBaseUnknown_var&,
                                                   const KORPrdEditionParameters*) {
  return E_INVALIDARG;
}

// Removals are refused with E_FAIL, a different code from the E_INVALIDARG of additions and
// replacement.
HRESULT KORPhyPLMProductsAdaptForInst::RemoveProduct(KORIPLMProducts*,
                                                     const KORPrdEditionParameters*) {
  return E_FAIL;
}

HRESULT KORPhyPLMProductsAdaptForInst::RemoveProductByName(KORUnicodeString&,
                                                           const KORPrdEditionParameters*) {
  return E_FAIL;
}

// The number is that of the products under the reference. When there is no reference, the answer
// is E_FAIL and count keeps the caller's value, so the code must be tested first.
HRESULT KORPhyPLMProductsAdaptForInst::Count(int& count) {
  return OnReference(*this, [&](KORIPLMProducts& reference) { return reference.Count(count); });
}

// The caller's pointer goes straight to the reference, whose rules for a pointer already set and
// for an unknown name therefore apply.
HRESULT KORPhyPLMProductsAdaptForInst::GetProductByName(KORUnicodeString& name,
                                                        KORIPLMProducts*& product) {
  return OnReference(
      *this, [&](KORIPLMProducts& reference) { return reference.GetProductByName(name, product); });
}

HRESULT KORPhyPLMProductsAdaptForInst::Iterator(KORIPrdIterator*& iterator, const IID& iid,
                                                unsigned char flag) {
  return OnReference(
      *this, [&](KORIPLMProducts& reference) { return reference.Iterator(iterator, iid, flag); });
}

// Refused like the additions; the pointer for the resulting product is left as it was.
HRESULT KORPhyPLMProductsAdaptForInst::ReplaceProduct(KORIPLMProducts*, KORIPLMProducts*,
                                                      unsigned char, KORIPLMProducts*&,
                                                      const KORPrdEditionParameters*) {
  return E_INVALIDARG;
}

HRESULT KORPhyPLMProductsAdaptForInst::VisitChildren(KORIVisitor*) { return E_NOTIMPL; }
