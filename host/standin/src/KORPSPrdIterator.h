// KORPSPrdIterator: the session's iterator over a snapshot of objects, taken when it
// was made. A standalone object; it holds one reference on each item.
#pragma once

#include <cstddef>
#include <vector>

#include "KORIPrdIterator.h"

class KORPSPrdIterator : public KORIPrdIterator {
 public:
  explicit KORPSPrdIterator(std::vector<KORBaseUnknown_var> items);
  ~KORPSPrdIterator() override;

  // The next item into item; at the end item is emptied and the result is E_FAIL.
  HRESULT Next(KORBaseUnknown_var& item) override;
  // The next item with one reference for the caller; item must be null on entry. At
  // the end item stays null and the result is E_FAIL.
  HRESULT Next(KORBaseUnknown*& item) override;

 private:
  std::vector<KORBaseUnknown_var> _items;
  std::size_t _next = 0;
};
