/*
 * Lists instances of a session's structure through iterators, starting from the reference that an
 * object is or instantiates. An operation first asks KORHostFaults, then finds its session object
 * and follows the chains kept on that reference. A planned fault gives a null iterator, while an
 * object without a live reference gives an empty one, so callers have to tell the two apart.
 */
#include "KORPSNavigator.h"

#include "KORHostFaultHook.h"
#include "KORPSLinkIterator.h"
#include "KORPSLinks.h"
#include "KORPSSession.h"

namespace {

// The reference whose instances the navigator of self walks: self when it is a
// reference, the reference it instantiates when it is an instance.
KORPSObject* ReferenceOf(KORPSObject* self) {
  if (!self) return nullptr;
  if (self->Kind() == KORPSKind::Reference) return self;
  if (self->Kind() == KORPSKind::Instance) return self->Instantiated();
  return nullptr;
}

// The reference whose instances the navigator walks, when it belongs to a live session.
KORPSObject* LiveReferenceOf(const KORBaseUnknown* component) {
  KORPSObject* self = KORPSObject::Of(component);
  if (!self || !self->Session()) return nullptr;
  return ReferenceOf(self);
}

}  // namespace

KORIPrdIterator* KORPSNavigator::IterateAllInstances(const IID& iid) {
  if (FAILED(KORHostFaults::Enter("KORIPrdNavigator::IterateAllInstances"))) return nullptr;
  KORPSObject* reference = LiveReferenceOf(this);
  if (!reference) return KORPSLinks::MakeIterator({}, iid);
  return KORPSLinkIterator::Instances(reference, iid);
}

KORIPrdIterator* KORPSNavigator::IterateAllInstancesInContexts(
    const IID& iid, KORListValKORBaseUnknown_var* contexts, int, void*) {
  if (FAILED(KORHostFaults::Enter("KORIPrdNavigator::IterateAllInstancesInContexts")))
    return nullptr;
  if (!contexts) return nullptr;
  std::vector<KORPSObject*> inContexts;
  const KORPSObject* self = KORPSObject::Of(this);
  // A null reference keeps the loop from running, so self is dereferenced below only when
  // LiveReferenceOf has found it non-null and in a session.
  const KORPSObject* reference = LiveReferenceOf(this);
  for (KORPSObject* instance = reference ? reference->FirstInstance() : nullptr; instance;
       instance = instance->NextInstance()) {
    for (int i = 1; i <= contexts->Size(); ++i) {
      const KORPSObject* context = KORPSObject::Of((*contexts)[i]);
      if (context && self->Session()->IsWithin(instance->Father(), context)) {
        inContexts.push_back(instance);
        // One matching context is enough: an instance that lies within two of the contexts is
        // still listed once.
        break;
      }
    }
  }
  return KORPSLinks::MakeIterator(inContexts, iid);
}

KORIPrdIterator* KORPSNavigator::IterateVisualizedChildren(const IID& iid,
                                                           KORListValKORBaseUnknown_var& products) {
  if (FAILED(KORHostFaults::Enter("KORIPrdNavigator::IterateVisualizedChildren"))) return nullptr;
  std::vector<KORPSObject*> children;
  for (int i = 1; i <= products.Size(); ++i) {
    const KORPSObject* product = ReferenceOf(KORPSObject::Of(products[i]));
    // Products are checked one by one, so they may come from different sessions; a product listed
    // twice contributes its instances twice.
    if (!product || !product->Session()) continue;
    // The child chain also holds representation instances, which are left out here.
    for (KORPSObject* child = product->FirstChild(); child; child = child->NextSibling())
      if (child->Kind() == KORPSKind::Instance) children.push_back(child);
  }
  return KORPSLinks::MakeIterator(children, iid);
}
