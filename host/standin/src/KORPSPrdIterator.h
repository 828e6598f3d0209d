// KORPSPrdIterator: the session's iterator over a snapshot of objects, each queried for
// one interface when the iterator was made. A standalone object; it holds one reference
// on each item and hands each out without querying it again.
#pragma once

#include <cstddef>
#include <vector>

#include "KORIPrdIterator.h"

class KORPSPrdIterator : public KORIPrdIterator {
 public:
  // items were queried for iid.
  KORPSPrdIterator(std::vector<KORBaseUnknown_var> items, const IID& iid);
  ~KORPSPrdIterator() override;

  // The next item into item; at the end item is emptied and the result is E_FAIL.
  HRESULT Next(KORBaseUnknown_var& item) override;
  // The next item with one reference for the caller; item must be null on entry. At
  // the end item stays null and the result is E_FAIL.
  HRESULT Next(KORBaseUnknown*& item) override;

 private:
  std::vector<KORBaseUnknown_var> _items;
  IID _iid;
  std::size_t _next = 0;
};
