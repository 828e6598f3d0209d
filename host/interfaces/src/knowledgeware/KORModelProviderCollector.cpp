/*
 * Asks the installed back end to hand an object's product providers to a visitor, restricted to
 * those for KORIParmProvider. The object is fixed at construction and used on each request.
 */
#include "KORModelProviderCollector.h"

#include "KORHostBackEnd.h"
#include "KORHostFaultHook.h"
#include "KORICollectProviders.h"
#include "KORIParmProvider.h"

KORModelProviderCollector::KORModelProviderCollector(const KORBaseUnknown_var& object)
    : _object(object) {
  // A constructor has no return value, so a failure code from the hook is dropped here.
  KORHostFaults::Enter("KORModelProviderCollector::KORModelProviderCollector");
}

KORModelProviderCollector::~KORModelProviderCollector() = default;

HRESULT KORModelProviderCollector::AppendProductProvidersFor_KORIParmProvider(
    KORIVisitor* visitor) {
  HRESULT planned =
      KORHostFaults::Enter("KORModelProviderCollector::AppendProductProvidersFor_KORIParmProvider");
  if (FAILED(planned)) return planned;
  KORHostBackEnd* backEnd = KORHostBackEnd::Installed();
  // The back end receives the object and visitor unchecked, and its result is returned as it is.
  if (backEnd)
    return backEnd->HandProviders(_object, KORProductModelProviders, IID_KORIParmProvider, visitor);
  // No product structure behind the host: no providers to hand.
  return !_object || !visitor ? E_INVALIDARG : S_OK;
}
