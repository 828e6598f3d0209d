// KORPSProviders: the providers that the host's collectors find, registered per kind
// (KORProductModelProviders, KORRepModelProviders) and component type. The registry
// holds one reference on each provider. Process-wide; thread-safe.
#pragma once

#include "KORBaseUnknown_var.h"
#include "KORListVal.h"
#include "KORStandInExport.h"

class KOR_STANDIN_CLASS KORPSProviders {
 public:
  // Registers provider for components of componentType and the types below it.
  KOR_STANDIN_API static void Add(const char* kind, const char* componentType,
                                  KORBaseUnknown* provider);
  KOR_STANDIN_API static void Remove(const char* kind, const char* componentType,
                                     KORBaseUnknown* provider);
  // Every provider of kind for a component of componentType, nearest types first,
  // in order of registration.
  KOR_STANDIN_API static KORListValKORBaseUnknown_var Find(const char* kind,
                                                           const char* componentType);
};
