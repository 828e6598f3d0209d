#include "KORPSPrdIterator.h"

#include "KORHostFaultHook.h"

KORPSPrdIterator::KORPSPrdIterator(std::vector<KORBaseUnknown_var> items)
    : _items(std::move(items)) {}

KORPSPrdIterator::~KORPSPrdIterator() = default;

HRESULT KORPSPrdIterator::Next(KORBaseUnknown_var& item) {
  HRESULT planned = KORHostFaults::Enter("KORIPrdIterator::Next");
  if (FAILED(planned)) return planned;
  if (_next >= _items.size()) {
    item.Clear();
    return E_FAIL;
  }
  item = _items[_next++];
  return S_OK;
}

HRESULT KORPSPrdIterator::Next(KORBaseUnknown*& item) {
  HRESULT planned = KORHostFaults::Enter("KORIPrdIterator::Next");
  if (FAILED(planned)) return planned;
  if (item) return E_INVALIDARG;
  if (_next >= _items.size()) return E_FAIL;
  _items[_next++].CopyTo(item);
  return S_OK;
}
