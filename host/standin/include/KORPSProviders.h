// KORPSProviders: the providers that the host's collectors find, registered per kind
// (KORProductModelProviders, KORRepModelProviders) and component type. The registry
// holds one reference on each provider. Process-wide; thread-safe.
#pragma once

#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORStandInExport.h"

class KOR_STANDIN_API KORPSProviders {
 public:
  // Registers provider for components of componentType and the types below it.
  static void Add(const char* kind, const char* componentType, KORBaseUnknown* provider);
  static void Remove(const char* kind, const char* componentType, KORBaseUnknown* provider);
  // Every provider of kind for a component of componentType, nearest types first,
  // in order of registration.
  static std::vector<KORBaseUnknown_var> Find(const char* kind, const char* componentType);
};
