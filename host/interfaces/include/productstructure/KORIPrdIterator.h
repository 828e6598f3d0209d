// KORIPrdIterator: an iterator over product-structure objects. Each Next yields one
// item; a failure or an empty handle marks the end.
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORIPrdIterator);

class KOR_HOST_API KORIPrdIterator : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPrdIterator)
  // Slots: the handle form of Next, then the pointer form. The Microsoft ABI gives the
  // overloads of one name, declared together, slots in the reverse order of their
  // declaration, so there they are declared the other way round.
#if defined(_MSC_VER)
  // The next item as a new reference owned by the caller.
  virtual HRESULT Next(KORBaseUnknown*& item) = 0;
  // The next item into item (which the call may leave as it was at the end).
  virtual HRESULT Next(KORBaseUnknown_var& item) = 0;
#else
  // The next item into item (which the call may leave as it was at the end).
  virtual HRESULT Next(KORBaseUnknown_var& item) = 0;
  // The next item as a new reference owned by the caller.
  virtual HRESULT Next(KORBaseUnknown*& item) = 0;
#endif
};

KOR_DECLARE_HANDLE(KORIPrdIterator);
