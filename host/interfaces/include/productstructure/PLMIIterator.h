// PLMIIterator: the PLM layer's iterator over its objects.
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(PLMIIterator);

class KOR_HOST_API PLMIIterator : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(PLMIIterator)
  // A negative result on failure; on success item holds the next object, or is left
  // empty at the end.
  virtual HRESULT NextAsHandle(KORBaseUnknown_var& item) = 0;
  // The next object as a new reference owned by the caller, null at the end.
  virtual HRESULT NextAsPointer(KORBaseUnknown*& item) = 0;
};

KOR_DECLARE_HANDLE(PLMIIterator);
