#include "KOROmxSet.h"

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORHostFaultHook.h"

KOROmxCollecManager::~KOROmxCollecManager() = default;

namespace {

class ComponentManager final : public KOROmxCollecManager {
 public:
  std::size_t Hash(const void* item) const override { return std::hash<const void*>()(item); }
  bool Equal(const void* a, const void* b) const override { return a == b; }
  // A null item holds nothing.
  void Hold(const void* item) override {
    if (item) const_cast<KORBaseUnknown*>(static_cast<const KORBaseUnknown*>(item))->AddRef();
  }
  void LetGo(const void* item) override {
    if (item) const_cast<KORBaseUnknown*>(static_cast<const KORBaseUnknown*>(item))->Release();
  }
};

}  // namespace

// Items in insertion order, and an open-addressing index of the items themselves (null
// marks a free slot), at least every second slot free: a probe compares the item in
// the slot, so a lookup reads one slot and no item list. A null item is kept apart.
class KOROmxSetState {
 public:
  std::vector<const void*> items;
  std::vector<const void*> index;
  bool holdsNull = false;

  // Spreads the manager's hash over the slots: a pointer's hash is its address, whose
  // low bits are all alike.
  static std::size_t Slot(std::size_t hash, std::size_t mask) noexcept {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >>
                                    32) &
           mask;
  }
  // Where item is, or the free slot where it goes. Manager is the manager's own class
  // where it is known, so that its hash and comparison are inline.
  template <class Manager>
  std::size_t Find(const Manager& manager, const void* item) const {
    const std::size_t mask = index.size() - 1;
    std::size_t at = Slot(manager.Hash(item), mask);
    while (index[at] && !manager.Equal(index[at], item)) at = (at + 1) & mask;
    return at;
  }
  template <class Manager>
  void Grow(const Manager& manager) {
    std::vector<const void*> old(index.empty() ? 64 : 2 * index.size(), nullptr);
    old.swap(index);
    const std::size_t mask = index.size() - 1;
    for (const void* item : old) {
      if (!item) continue;
      std::size_t at = Slot(manager.Hash(item), mask);
      while (index[at]) at = (at + 1) & mask;
      index[at] = item;
    }
  }
  template <class Manager>
  const void* Insert(Manager& manager, const void* item) {
    if (2 * (items.size() + 1) > index.size()) Grow(manager);
    const std::size_t at = Find(manager, item);
    if (index[at]) return index[at];
    index[at] = item;
    items.push_back(item);
    manager.Hold(item);
    return nullptr;
  }
};

KOROmxCollecManager& com_manager() {
  static ComponentManager* const manager = new ComponentManager;
  return *manager;
}

const void* KOROmxBaseIterVar::nextItem() noexcept {
  if (!_state || _next >= _state->items.size()) return nullptr;
  return _state->items[_next++];
}

KOROmxBaseSet::KOROmxBaseSet() : _state(new KOROmxSetState) {}

KOROmxBaseSet::~KOROmxBaseSet() { delete _state; }

const void* KOROmxBaseSet::InsertItem(KOROmxCollecManager& manager, const void* item, int, int) {
  KORHostFaults::Enter("KOROmxBaseSet::InsertItem");
  KOROmxSetState& s = *_state;
  if (!item) {
    if (!s.holdsNull) {
      s.items.push_back(nullptr);
      s.holdsNull = true;
      manager.Hold(nullptr);
    }
    return nullptr;
  }
  if (typeid(manager) == typeid(ComponentManager))
    return s.Insert(static_cast<ComponentManager&>(manager), item);
  return s.Insert(manager, item);
}

int KOROmxBaseSet::Contains(KOROmxCollecManager& manager, const void* item) const {
  if (!item) return _state->holdsNull;
  if (_state->index.empty()) return 0;
  return _state->index[_state->Find(manager, item)] != nullptr;
}

int KOROmxBaseSet::Size() const noexcept { return static_cast<int>(_state->items.size()); }

KOROmxBaseIterVar KOROmxBaseSet::Iterator(KOROmxCollecManager&) const {
  KORHostFaults::Enter("KOROmxBaseSet::Iterator");
  return KOROmxBaseIterVar(_state);
}

void KOROmxBaseSet::RemoveAll(KOROmxCollecManager& manager) noexcept {
  std::vector<const void*> items;
  items.swap(_state->items);
  _state->index.clear();
  _state->holdsNull = false;
  for (const void* item : items) manager.LetGo(item);
}
