/*
 * Answers questions about the instances directly under a reference. Count, GetProductByName,
 * Iterator and VisitChildren first pass the entry hook and then work on a fresh list from
 * InstancesUnder. The editing methods return E_NOTIMPL at once, without entering the hook or
 * touching their outputs.
 */
#include "KORPSProducts.h"

#include "KORHostFaults.h"
#include "KORIPrdIterator.h"
#include "KORIVisitor.h"
#include "KORPSLinks.h"
#include "KORPSSession.h"

namespace {
// The instances directly under the reference behind self.
std::vector<KORPSObject*> InstancesUnder(const KORBaseUnknown* self) {
  std::vector<KORPSObject*> instances;
  const KORPSObject* reference = KORPSObject::Of(self);
  // Once the session is gone the child lists must not be followed. The empty result looks the same
  // as a reference without instances, so Count then gives 0 with S_OK.
  if (!reference || reference->Kind() != KORPSKind::Reference || !reference->Session())
    return instances;
  // Children include representation instances, which are left out: three instances and one
  // representation instance give a count of 3.
  for (KORPSObject* child : reference->Session()->ChildrenOf(reference))
    if (child->Kind() == KORPSKind::Instance) instances.push_back(child);
  return instances;
}
}  // namespace

HRESULT KORPSProducts::AddProduct(KORIPLMProducts*, KORBaseUnknown*&, const IID&,
                                  const KORPrdEditionParameters*) {
  return E_NOTIMPL;
}

HRESULT KORPSProducts::AddProducts(KORListValKORBaseUnknown_var&, KORListValKORBaseUnknown_var&,
                                   const KORPrdEditionParameters*) {
  return E_NOTIMPL;
}

HRESULT KORPSProducts::RemoveProduct(KORIPLMProducts*, const KORPrdEditionParameters*) {
  return E_NOTIMPL;
}

HRESULT KORPSProducts::RemoveProductByName(KORUnicodeString&, const KORPrdEditionParameters*) {
  return E_NOTIMPL;
}

HRESULT KORPSProducts::Count(int& count) {
  // The hook gets the interface's name, not this class's, so fault plans and call counts must use
  // KORIPLMProducts::Count.
  HRESULT planned = KORHostFaults::Enter("KORIPLMProducts::Count");
  if (FAILED(planned)) return planned;
  count = static_cast<int>(InstancesUnder(this).size());
  return S_OK;
}

HRESULT KORPSProducts::GetProductByName(KORUnicodeString& name, KORIPLMProducts*& product) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMProducts::GetProductByName");
  if (FAILED(planned)) return planned;
  if (product) return E_INVALIDARG;
  for (KORPSObject* instance : InstancesUnder(this)) {
    // With duplicate names the first instance created wins, and its query result is returned even
    // if it is a failure.
    if (instance->Name() != name.Text()) continue;
    KORBaseUnknown* found = nullptr;
    HRESULT hr = KORPSLinks::Query(instance, IID_KORIPLMProducts, found);
    // The downcast relies on the query having asked for IID_KORIPLMProducts; a null result stays
    // null.
    product = static_cast<KORIPLMProducts*>(found);
    return hr;
  }
  return E_FAIL;
}

HRESULT KORPSProducts::Iterator(KORIPrdIterator*& iterator, const IID& iid, unsigned char) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMProducts::Iterator");
  if (FAILED(planned)) return planned;
  if (iterator) return E_INVALIDARG;
  iterator = KORPSLinks::MakeIterator(InstancesUnder(this), iid);
  return S_OK;
}

HRESULT KORPSProducts::ReplaceProduct(KORIPLMProducts*, KORIPLMProducts*, unsigned char,
                                      KORIPLMProducts*&, const KORPrdEditionParameters*) {
  return E_NOTIMPL;
}

HRESULT KORPSProducts::VisitChildren(KORIVisitor* visitor) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMProducts::VisitChildren");
  if (FAILED(planned)) return planned;
  if (!visitor) return E_INVALIDARG;
  for (KORPSObject* instance : InstancesUnder(this)) {
    // The loop runs over a copied list, so instances added by the visitor do not disturb it and
    // are not visited. Success codes other than S_OK do not stop the walk and are not passed on.
    HRESULT hr = visitor->Visit(instance);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}
