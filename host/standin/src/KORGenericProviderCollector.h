// KORGenericProviderCollector: the host's KORICollectProviders, a standalone object
// that KORInstantiateComponent makes under the name "KORGenericProviderCollector".
#pragma once

#include "KORICollectProviders.h"

class KORGenericProviderCollector : public KORICollectProviders {
 public:
  HRESULT AppendProviders(const KORBaseUnknown_var& object, const char* kind, const IID& iid,
                          KORIVisitor* visitor) override;
};
