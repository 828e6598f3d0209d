// KORIPrdIterator: an iterator over product-structure objects. Each Next yields one
// item; a failure or an empty handle marks the end.
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORIPrdIterator);

class KOR_HOST_API KORIPrdIterator : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPrdIterator)
  // The next item into item (which the call may leave as it was at the end).
  virtual HRESULT Next(KORBaseUnknown_var& item) = 0;
  // The next item as a new reference owned by the caller.
  virtual HRESULT Next(KORBaseUnknown*& item) = 0;
};

KOR_DECLARE_HANDLE(KORIPrdIterator);
