// KORECCPObjectAdapter: the base of the cut-copy-paste extensions of objects. The
// host's clipboard handling asks an object for the container in which it lives, and
// receives the container's base object with one reference owned by the caller.
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORECCPObjectAdapter);

class KOR_HOST_API KORECCPObjectAdapter : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORECCPObjectAdapter)
  virtual HRESULT GetCCPContainer(KORBaseUnknown*& container) = 0;
};

KOR_DECLARE_HANDLE(KORECCPObjectAdapter);
