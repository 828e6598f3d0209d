/*
 * Passes the providers found for the object given at construction to a visitor, leaving the search
 * to KORPSProviderWalk. A planned failure returns before the walk starts.
 */
#include "KORModelProviderCollector.h"

#include "KORHostFaults.h"
#include "KORICollectProviders.h"
#include "KORIParmProvider.h"
#include "KORPSProviderWalk.h"

KORModelProviderCollector::KORModelProviderCollector(const KORBaseUnknown_var& object)
    : _object(object) {
  // A constructor has no result, so a planned code has no effect here, while a planned raise still
  // throws.
  KORHostFaults::Enter("KORModelProviderCollector::KORModelProviderCollector");
}

KORModelProviderCollector::~KORModelProviderCollector() = default;

HRESULT KORModelProviderCollector::AppendProductProvidersFor_KORIParmProvider(
    KORIVisitor* visitor) {
  HRESULT planned =
      KORHostFaults::Enter("KORModelProviderCollector::AppendProductProvidersFor_KORIParmProvider");
  if (FAILED(planned)) return planned;
  return KORPSProviderWalk::Hand(_object, KORProductModelProviders, IID_KORIParmProvider, visitor);
}
