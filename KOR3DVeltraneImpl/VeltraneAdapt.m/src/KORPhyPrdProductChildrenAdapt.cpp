#include "KORPhyPrdProductChildrenAdapt.h"

#include <deque>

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

// One reference being walked: its products, the iterator over the instances directly
// under it, the item that the iterator gave, the child reference being walked below it,
// and the result so far. Members go in the reverse of this order.
struct Level {
  KORIPLMProducts_var reference;
  KORHeldRef<KORIPrdIterator> iterator;
  KORIPrdObject_var item;
  KORHeldRef<KORBaseUnknown> child;
  HRESULT result = S_OK;
};

// Opens the level of products: the reference whose children are walked (products
// itself when it is a reference, else the reference it instantiates) and its iterator.
// E_INVALIDARG for null products, E_FAIL when either cannot be had.
HRESULT Open(KORIPLMProducts* products, Level& level) {
  if (!products) return E_INVALIDARG;
  {
    KORIPrdObject_var object(products);
    if (!object) return E_FAIL;
    if (object->IsReference()) {
      level.reference = products;
    } else {
      KORHeldRef<KORBaseUnknown> found;
      if (FAILED(object->GetReferenceObject(found.Out(), IID_KORIPrdObject)) || !found)
        return E_FAIL;
      level.reference = found.Get();
    }
  }
  if (!level.reference) return E_FAIL;
  if (FAILED(level.reference->Iterator(level.iterator.Out(), IID_KORIPrdObject, 0)) ||
      !level.iterator)
    return E_FAIL;
  return S_OK;
}

}  // namespace

KORPhyPrdProductChildrenAdapt::KORPhyPrdProductChildrenAdapt() = default;

KORPhyPrdProductChildrenAdapt::~KORPhyPrdProductChildrenAdapt() = default;

HRESULT KORPhyPrdProductChildrenAdapt::RecGetAllChildrenReferences(KORIPLMProducts* products,
                                                                   VisitedSet& visited) {
  // The walk is depth first and descends into each new reference at once; its levels
  // are kept here rather than on the call stack, so that no depth of the structure
  // exhausts the stack. Each level makes the host calls, and holds and releases the
  // handles, that one call level of a recursive walk would.
  std::deque<Level> levels;
  HRESULT result = Open(products, levels.emplace_back());
  if (FAILED(result)) return result;
  while (!levels.empty()) {
    Level& level = levels.back();
    bool descended = false;
    for (;;) {
      if (FAILED(level.iterator->Next(level.item)) || !level.item) break;
      level.result = level.item->GetReferenceObject(level.child.Out(), IID_KORIPLMProducts);
      level.item.Clear();
      if (FAILED(level.result) || !level.child) {
        level.result = E_FAIL;
      } else if (const KORBaseUnknown* key = level.child->GetImpl(0)) {
        // A reference met before is neither listed nor walked again: this bounds the walk
        // by the distinct references, and ends it on a cycle.
        if (!visited.InsertItem(com_manager(), key, 0, 0)) {
          Level& below = levels.emplace_back();
          const HRESULT opened = Open(static_cast<KORIPLMProducts*>(level.child.Get()), below);
          if (SUCCEEDED(opened)) {
            descended = true;
            break;
          }
          levels.pop_back();
          level.result = opened;
        }
      } else {
        level.result = E_FAIL;  // a reference without base object cannot be a key
      }
      level.child.Clear();
      if (FAILED(level.result)) break;
    }
    if (descended) continue;
    // This level is done: its result is the result of the child walked below the level
    // above, and a failure ends every level at once.
    result = level.result;
    levels.pop_back();
    while (!levels.empty()) {
      Level& above = levels.back();
      above.result = result;
      above.child.Clear();
      if (SUCCEEDED(result)) break;
      levels.pop_back();
    }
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
