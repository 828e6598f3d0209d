#include "KORPhyPrdProductChildrenAdapt.h"

#include "KORHostServices.h"
#include "KORIPrdIterator.h"
#include "KORIPrdNavigator.h"
#include "KORIPrdObject.h"

namespace {

typedef KOROmxSet<KORBaseUnknown, com_manager> VisitedSet;

// Empties the visited set when the call leaves, a host error passing through included,
// so that the set never outlives the call holding references.
class VisitedGuard {
 public:
  explicit VisitedGuard(VisitedSet& set) noexcept : _set(set) {}
  ~VisitedGuard() { _set.RemoveAll(com_manager()); }
  VisitedGuard(const VisitedGuard&) = delete;
  VisitedGuard& operator=(const VisitedGuard&) = delete;

 private:
  VisitedSet& _set;
};

}  // namespace

KORPhyPrdProductChildrenAdapt::KORPhyPrdProductChildrenAdapt() = default;

KORPhyPrdProductChildrenAdapt::~KORPhyPrdProductChildrenAdapt() = default;

HRESULT KORPhyPrdProductChildrenAdapt::RecGetAllChildrenReferences(KORIPLMProducts* products,
                                                                   VisitedSet& visited) {
  if (!products) return E_INVALIDARG;
  KORIPLMProducts_var reference;
  {
    KORIPrdObject_var object(products);
    if (!object) return E_FAIL;
    if (object->IsReference()) {
      reference = products;
    } else {
      KORHeldRef<KORBaseUnknown> found;
      if (FAILED(object->GetReferenceObject(found.Out(), IID_KORIPrdObject)) || !found)
        return E_FAIL;
      reference = found.Get();
    }
  }
  if (!reference) return E_FAIL;

  KORHeldRef<KORIPrdIterator> iterator;
  if (FAILED(reference->Iterator(iterator.Out(), IID_KORIPrdObject, 0)) || !iterator) return E_FAIL;
  HRESULT result = S_OK;
  KORIPrdObject_var item;
  for (;;) {
    if (FAILED(iterator->Next(item)) || !item) break;
    KORHeldRef<KORBaseUnknown> child;
    result = item->GetReferenceObject(child.Out(), IID_KORIPLMProducts);
    item.Clear();
    if (FAILED(result) || !child) {
      result = E_FAIL;
    } else if (const KORBaseUnknown* key = child->GetImpl(0)) {
      // A reference met before is neither listed nor walked again: this bounds the walk
      // by the distinct references, and ends it on a cycle.
      if (!visited.InsertItem(com_manager(), key, 0, 0))
        result = RecGetAllChildrenReferences(static_cast<KORIPLMProducts*>(child.Get()), visited);
    } else {
      result = E_FAIL;  // a reference without base object cannot be a key
    }
    if (FAILED(result)) break;
  }
  return result;
}

HRESULT KORPhyPrdProductChildrenAdapt::GetAllChildrenReferences(
    KORListValKORBaseUnknown_var& references) {
  references.RemoveAll(1);
  VisitedSet visited;
  VisitedGuard emptied(visited);
  KORIPLMProducts_var self(this);
  if (FAILED(RecGetAllChildrenReferences(self, visited))) return E_FAIL;
  KOROmxBaseIterVar each = visited.Iterator(com_manager());
  while (const void* key = each.nextItem())
    references.Append(
        KORBaseUnknown_var(const_cast<KORBaseUnknown*>(static_cast<const KORBaseUnknown*>(key))));
  return S_OK;
}

HRESULT KORPhyPrdProductChildrenAdapt::GetAllChildrenFirstInstances(
    KORListValKORBaseUnknown_var& instances) {
  {
    KORIPrdObject_var self(this);
    if (!self || !self->IsReference()) return E_INVALIDARG;
  }
  instances.RemoveAll(1);
  KORListValKORBaseUnknown_var references;
  if (FAILED(GetAllChildrenReferences(references))) {
    instances.RemoveAll(1);
    return E_FAIL;
  }
  references.Append(KORBaseUnknown_var(this));
  // The product itself comes last in the list and is walked first.
  for (int i = references.Size(); i >= 1; --i) {
    KORIPLMProducts_var products(references[i]);
    KORHeldRef<KORIPrdIterator> iterator;
    if (!products || FAILED(products->Iterator(iterator.Out(), IID_KORIPrdObject, 0)) ||
        !iterator) {
      instances.RemoveAll(1);
      return E_FAIL;
    }
    KORIPrdObject_var item;
    while (SUCCEEDED(iterator->Next(item)) && !!item) {
      instances.Append(item);
      item.Clear();
    }
  }
  return S_OK;
}

HRESULT KORPhyPrdProductChildrenAdapt::GetAllVisualizedChildren(KORIPrdIterator*& iterator,
                                                                const IID& iid) {
  if (iterator) return E_INVALIDARG;
  void* queried = nullptr;
  const HRESULT found = QueryInterface(IID_KORIPrdNavigator, &queried);
  KORIPrdNavigator_var navigator(KORAttach, static_cast<KORIPrdNavigator*>(queried));
  if (FAILED(found) || !navigator) return E_FAIL;

  KORListValKORBaseUnknown_var products;
  KORIPrdObject_var self(this);
  if (!self) {
    KORFatalError("AssertionFailed:!!product", nullptr, nullptr, nullptr, __FILE__, __LINE__);
  }
  if (self->IsReference()) {
    if (KORBaseUnknown* base = GetImpl(0)) products.Append(KORBaseUnknown_var(base));
  } else {
    // An instance without a father leaves the list empty; the navigator decides what
    // an empty list yields.
    KORHeldRef<KORBaseUnknown> father;
    if (SUCCEEDED(self->GetFatherProduct(father.Out(), IID_KORIPrdObject)) && !!father) {
      if (KORBaseUnknown* base = father->GetImpl(0)) products.Append(KORBaseUnknown_var(base));
    }
  }
  iterator = navigator->IterateVisualizedChildren(iid, products);
  return iterator ? S_OK : E_FAIL;
}
