#include "KOREPrdKweInstanceAdaptorForRef.h"

#include "KOREPrdKweBodies.h"
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORModelProviderCollector.h"

namespace bodies = KOREPrdKweBodies;

namespace {

// Hands visitor each item of iterator while hr and Next succeed; the running result
// comes back, changed only by Visit. Each Next gets an empty handle: an iterator may
// succeed at its end and leave the handle as it was, which must end the walk rather
// than hand the last item over again.
HRESULT VisitItems(KORIPrdIterator& iterator, KORIVisitor& visitor, HRESULT hr) {
  for (;;) {
    KORBaseUnknown_var item;
    if (FAILED(iterator.Next(item)) || !item || FAILED(hr)) return hr;
    hr = visitor.Visit(item);
  }
}

}  // namespace

KOREPrdKweInstanceAdaptorForRef::KOREPrdKweInstanceAdaptorForRef() = default;

KOREPrdKweInstanceAdaptorForRef::~KOREPrdKweInstanceAdaptorForRef() = default;

void KOREPrdKweInstanceAdaptorForRef::VisitChildren(KORIVisitor* visitor, int recursive) {
  if (bodies::HandledBeforeDirectWalk(*this, visitor, recursive)) return;
  HRESULT hr = S_OK;

  KORIPLMProducts_var products(this);
  if (!!products) {
    KORHeldRef<KORIPrdIterator> instances;
    if (SUCCEEDED(products->Iterator(instances.Out(), IID_KORIPrdObject, FALSE)) && !!instances)
      hr = VisitItems(*instances.Get(), *visitor, hr);
  }

  KORIPLMRepInstances_var repInstances(this);
  if (FAILED(hr)) return;
  if (!!repInstances) {
    KORHeldRef<KORIPrdIterator> items;
    if (SUCCEEDED(repInstances->GetRepInstancesIterator(items.Out())) && !!items)
      hr = VisitItems(*items.Get(), *visitor, hr);
    if (FAILED(hr)) return;
  }

  KORBaseUnknown_var self(this);
  KORModelProviderCollector providers(self);
  providers.AppendProductProvidersFor_KORIParmProvider(visitor);
}
