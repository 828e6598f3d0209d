// KORICollectProviders: the host's collector of providers. The host creates one for
// KORInstantiateComponent("KORGenericProviderCollector", IID_KORICollectProviders, ...).
//
// The host registers providers per kind and component type; the two kinds of the host
// are KORProductModelProviders and KORRepModelProviders.
#pragma once

#include "KORIVisitor.h"
#include "KORInterface.h"

KOR_DECLARE_IID(KORICollectProviders);

// The kinds of providers: those of products and those of representations.
extern KOR_HOST_API const char* const KORProductModelProviders;
extern KOR_HOST_API const char* const KORRepModelProviders;

class KOR_HOST_API KORICollectProviders : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORICollectProviders)
  // Hands visitor (lent) each provider of that kind registered for object's component
  // type or one of its ancestors that answers iid, queried for iid and lent for the
  // call. E_INVALIDARG without object, kind or visitor.
  virtual HRESULT AppendProviders(const KORBaseUnknown_var& object, const char* kind,
                                  const IID& iid, KORIVisitor* visitor) = 0;
};

KOR_DECLARE_HANDLE(KORICollectProviders);
