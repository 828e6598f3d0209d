/*
 * Hands out a fixed list of objects once, front to back, with _next as the position that both Next
 * overloads share.
 */
#include "KORPSPrdIterator.h"

#include "KORHostFaultHook.h"

KORPSPrdIterator::KORPSPrdIterator(std::vector<KORBaseUnknown_var> items, const IID& iid)
    : _items(std::move(items)), _iid(iid) {}

KORPSPrdIterator::~KORPSPrdIterator() = default;

HRESULT KORPSPrdIterator::Next(KORBaseUnknown_var& item) {
  // A planned failure returns before _next moves, so the following call still yields the same
  // item.
  HRESULT planned = KORHostFaults::Enter("KORIPrdIterator::Next");
  if (FAILED(planned)) return planned;
  if (_next >= _items.size()) {
    item.Clear();
    return E_FAIL;
  }
  KORBaseUnknown* object = nullptr;
  _items[_next++].CopyTo(object);
  item.AttachQueried(object, _iid);
  return S_OK;
}

HRESULT KORPSPrdIterator::Next(KORBaseUnknown*& item) {
  HRESULT planned = KORHostFaults::Enter("KORIPrdIterator::Next");
  if (FAILED(planned)) return planned;
  // Refused before _next moves, so a non-null item costs no position and is not overwritten.
  if (item) return E_INVALIDARG;
  if (_next >= _items.size()) return E_FAIL;
  _items[_next++].CopyTo(item);
  return S_OK;
}
