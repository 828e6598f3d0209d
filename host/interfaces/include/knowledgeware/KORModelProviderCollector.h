// KORModelProviderCollector: collects the product providers of one object, as the
// generic collector does for the kind KORProductModelProviders. A value that holds one
// reference on its object while it lives.
#pragma once

#include "KORBaseUnknown_var.h"
#include "KORIVisitor.h"

class KOR_HOST_API KORModelProviderCollector {
 public:
  explicit KORModelProviderCollector(const KORBaseUnknown_var& object);
  ~KORModelProviderCollector();
  KORModelProviderCollector(const KORModelProviderCollector&) = delete;
  KORModelProviderCollector& operator=(const KORModelProviderCollector&) = delete;

  // Hands visitor the object's product providers that answer KORIParmProvider.
  HRESULT AppendProductProvidersFor_KORIParmProvider(KORIVisitor* visitor);

 private:
  KORBaseUnknown_var _object;
};
