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
  void Hold(const void* item) override {
    const_cast<KORBaseUnknown*>(static_cast<const KORBaseUnknown*>(item))->AddRef();
  }
  void LetGo(const void* item) override {
    const_cast<KORBaseUnknown*>(static_cast<const KORBaseUnknown*>(item))->Release();
  }
};

}  // namespace

// Items in insertion order, and an open-addressing index over them: positions in
// items plus one (0 marks a free slot), at least every second slot free.
class KOROmxSetState {
 public:
  std::vector<const void*> items;
  std::vector<std::size_t> index;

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
  std::size_t Find(const Manager& manager, const void* item, std::size_t hash) const {
    const std::size_t mask = index.size() - 1;
    std::size_t at = Slot(hash, mask);
    while (index[at] != 0 && !manager.Equal(items[index[at] - 1], item)) at = (at + 1) & mask;
    return at;
  }
  void Grow(const KOROmxCollecManager& manager) {
    std::vector<std::size_t> old(index.empty() ? 16 : 2 * index.size(), 0);
    old.swap(index);
    const std::size_t mask = index.size() - 1;
    for (std::size_t position : old) {
      if (position == 0) continue;
      std::size_t at = Slot(manager.Hash(items[position - 1]), mask);
      while (index[at] != 0) at = (at + 1) & mask;
      index[at] = position;
    }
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
  if (2 * (s.items.size() + 1) > s.index.size()) s.Grow(manager);
  std::size_t at;
  if (typeid(manager) == typeid(ComponentManager)) {
    const auto& components = static_cast<const ComponentManager&>(manager);
    at = s.Find(components, item, components.Hash(item));
  } else {
    at = s.Find(manager, item, manager.Hash(item));
  }
  if (s.index[at] != 0) return s.items[s.index[at] - 1];
  s.items.push_back(item);
  s.index[at] = s.items.size();
  manager.Hold(item);
  return nullptr;
}

int KOROmxBaseSet::Contains(KOROmxCollecManager& manager, const void* item) const {
  if (_state->index.empty()) return 0;
  return _state->index[_state->Find(manager, item, manager.Hash(item))] != 0;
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
  for (const void* item : items) manager.LetGo(item);
}
