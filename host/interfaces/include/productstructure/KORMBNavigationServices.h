// KORMBNavigationServices: the host's navigation services over the product structure.
#pragma once

#include "KORBaseUnknown.h"

class KOR_HOST_API KORMBNavigationServices {
 public:
  // The occurrence of object (an instance) in context, queried for iid into occurrence
  // (one reference for the caller). The session finds it when context is the instance
  // itself, its father reference, or a reference that the father lies below; E_FAIL
  // otherwise. E_INVALIDARG when an argument is null or occurrence is not null on entry.
  static HRESULT FindOccurrenceInContext(const KORBaseUnknown* object, KORBaseUnknown* context,
                                         KORBaseUnknown*& occurrence, const IID& iid);
};
