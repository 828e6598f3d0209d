// KORIParmProvider: an object that provides parameters for other objects, found by
// the provider collectors (KORICollectProviders, KORModelProviderCollector).
#pragma once

#include "KORInterface.h"
#include "KORListVal.h"

KOR_DECLARE_IID(KORIParmProvider);

class KOR_HOST_API KORIParmProvider : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIParmProvider)
  // Appends the parameters that this provider gives object.
  virtual HRESULT ProvideParameters(const KORBaseUnknown_var& object,
                                    KORListValKORBaseUnknown_var& parameters) = 0;
};

KOR_DECLARE_HANDLE(KORIParmProvider);
