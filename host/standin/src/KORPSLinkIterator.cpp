#include "KORPSLinkIterator.h"

#include "KORHostFaultHook.h"
#include "KORPSLinks.h"

KORPSLinkIterator::KORPSLinkIterator(KORPSObject* reference, List list, const IID& iid)
    : _reference(reference),
      _list(list),
      _iid(iid),
      _last(list == List::Children ? reference->LastChild() : reference->LastInstance()) {
  // This reference keeps _reference valid so that Advance can ask it for the session; _next and
  // _last are held without one.
  _reference->AddRef();
}

KORPSLinkIterator::~KORPSLinkIterator() { std::exchange(_reference, nullptr)->Release(); }

KORPSLinkIterator* KORPSLinkIterator::Children(KORPSObject* reference, const IID& iid,
                                               bool instances, bool representations) {
  KORPSLinkIterator* iterator = new KORPSLinkIterator(reference, List::Children, iid);
  // Children are filtered by kind in separate passes over one list: with I1, R1, I2 and both flags
  // set, the order is I1, I2, R1. With neither flag no pass starts and the first Advance finds
  // nothing.
  if (instances) {
    iterator->Start(KORPSKind::Instance);
    iterator->_representationsToCome = representations;
  } else if (representations) {
    iterator->Start(KORPSKind::RepInstance);
  }
  return iterator;
}

KORPSLinkIterator* KORPSLinkIterator::Instances(KORPSObject* reference, const IID& iid) {
  KORPSLinkIterator* iterator = new KORPSLinkIterator(reference, List::Instances, iid);
  iterator->Start(KORPSKind::Instance);
  return iterator;
}

void KORPSLinkIterator::Start(KORPSKind kind) noexcept {
  _kind = kind;
  // Without this, objects appended after an empty start would be yielded, as no candidate would
  // ever equal the null _last.
  if (!_last) return;  // the list was empty
  _next = _list == List::Children ? _reference->FirstChild() : _reference->FirstInstance();
}

KORBaseUnknown* KORPSLinkIterator::Advance() {
  if (!_reference->Session()) return nullptr;  // the objects of the lists may be gone
  for (;;) {
    while (KORPSObject* candidate = _next) {
      _next = candidate == _last        ? nullptr
              : _list == List::Children ? candidate->NextSibling()
                                        : candidate->NextInstance();
      if (candidate->Kind() != _kind) continue;
      KORBaseUnknown* found = nullptr;
      if (SUCCEEDED(KORPSLinks::Query(candidate, _iid, found)) && found) return found;
    }
    if (!_representationsToCome) return nullptr;
    _representationsToCome = false;
    Start(KORPSKind::RepInstance);
  }
}

HRESULT KORPSLinkIterator::Next(KORBaseUnknown_var& item) {
  HRESULT planned = KORHostFaults::Enter("KORIPrdIterator::Next");
  if (FAILED(planned)) return planned;
  KORBaseUnknown* found = Advance();
  if (!found) {
    item.Clear();
    return E_FAIL;
  }
  item.AttachQueried(found, _iid);
  return S_OK;
}

HRESULT KORPSLinkIterator::Next(KORBaseUnknown*& item) {
  HRESULT planned = KORHostFaults::Enter("KORIPrdIterator::Next");
  if (FAILED(planned)) return planned;
  if (item) return E_INVALIDARG;
  item = Advance();
  return item ? S_OK : E_FAIL;
}
