/*
 * Answers questions about the instances directly under a reference from its child chain, and turns
 * down edits. The reading operations ask KORHostFaults first, then check their arguments, then
 * require a live reference, so a planned code wins over E_INVALIDARG, and that over E_FAIL. The
 * chain mixes instances with representation instances, so the reads have to choose by kind.
 */
#include "KORPSProducts.h"

#include "KORHostFaultHook.h"
#include "KORPSLinkIterator.h"
#include "KORPSLinks.h"
#include "KORPSSession.h"

namespace {

// The reference behind self, when it belongs to a live session; else null.
KORPSObject* LiveReference(const KORBaseUnknown* self) {
  // Unlike in the navigator, an instance is not led on to the reference it instantiates: it gives
  // null.
  KORPSObject* object = KORPSObject::Of(self);
  if (!object || object->Kind() != KORPSKind::Reference || !object->Session()) return nullptr;
  return object;
}

// A refused edit: the planned code when there is one, else E_NOTIMPL.
HRESULT Refused(const char* operation) {
  // The hook is entered even though the operation is refused, so that a code planned for it can
  // take the place of E_NOTIMPL.
  HRESULT planned = KORHostFaults::Enter(operation);
  return FAILED(planned) ? planned : E_NOTIMPL;
}

}  // namespace

HRESULT KORPSProducts::AddProduct(KORIPLMProducts*, KORBaseUnknown*&, const IID&,
                                  const KORPrdEditionParameters*) {
  return Refused("KORIPLMProducts::AddProduct");
}

HRESULT KORPSProducts::AddProducts(KORListValKORBaseUnknown_var&, KORListValKORBaseUnknown_var&,
                                   const KORPrdEditionParameters*) {
  return Refused("KORIPLMProducts::AddProducts");
}

HRESULT KORPSProducts::RemoveProduct(KORIPLMProducts*, const KORPrdEditionParameters*) {
  return Refused("KORIPLMProducts::RemoveProduct");
}

HRESULT KORPSProducts::RemoveProductByName(KORUnicodeString&, const KORPrdEditionParameters*) {
  return Refused("KORIPLMProducts::RemoveProductByName");
}

HRESULT KORPSProducts::Count(int& count) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMProducts::Count");
  if (FAILED(planned)) return planned;
  const KORPSObject* self = LiveReference(this);
  if (!self) return E_FAIL;
  // Written only after the checks, so a failing call leaves the caller's count as it was.
  count = 0;
  for (const KORPSObject* child = self->FirstChild(); child; child = child->NextSibling())
    if (child->Kind() == KORPSKind::Instance) ++count;
  return S_OK;
}

HRESULT KORPSProducts::GetProductByName(KORUnicodeString& name, KORIPLMProducts*& product) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMProducts::GetProductByName");
  if (FAILED(planned)) return planned;
  if (product) return E_INVALIDARG;
  const KORPSObject* self = LiveReference(this);
  if (!self) return E_FAIL;
  for (const KORPSObject* child = self->FirstChild(); child; child = child->NextSibling()) {
    if (child->Kind() != KORPSKind::Instance || child->Name() != name.Text()) continue;
    KORBaseUnknown* found = nullptr;
    // The first match in creation order ends the search, even when its query fails: a later
    // instance of the same name is not tried.
    HRESULT hr = KORPSLinks::Query(child, IID_KORIPLMProducts, found);
    product = static_cast<KORIPLMProducts*>(found);
    return hr;
  }
  return E_FAIL;
}

HRESULT KORPSProducts::Iterator(KORIPrdIterator*& iterator, const IID& iid, unsigned char flag) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMProducts::Iterator");
  if (FAILED(planned)) return planned;
  if (iterator) return E_INVALIDARG;
  KORPSObject* self = LiveReference(this);
  if (!self) return E_FAIL;
  // The first flag asks for instances, the second for representation instances as well;
  // KORPSRepInstances passes false and true to get only the latter.
  iterator = KORPSLinkIterator::Children(self, iid, true, flag != 0);
  return S_OK;
}

HRESULT KORPSProducts::ReplaceProduct(KORIPLMProducts*, KORIPLMProducts*, unsigned char,
                                      KORIPLMProducts*&, const KORPrdEditionParameters*) {
  return Refused("KORIPLMProducts::ReplaceProduct");
}

HRESULT KORPSProducts::VisitChildren(KORIVisitor*) {
  return Refused("KORIPLMProducts::VisitChildren");
}
