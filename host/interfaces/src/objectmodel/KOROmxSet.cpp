#include "KOROmxSet.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORHostFaultHook.h"

// Items in insertion order, indexed by the manager's hash.
class KOROmxSetState {
 public:
  std::vector<const void*> items;
  std::unordered_multimap<std::size_t, std::size_t> index;  // hash -> position in items
};

KOROmxCollecManager::~KOROmxCollecManager() = default;

namespace {

class ComponentManager : public KOROmxCollecManager {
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
  std::size_t hash = manager.Hash(item);
  auto range = _state->index.equal_range(hash);
  for (auto it = range.first; it != range.second; ++it) {
    const void* present = _state->items[it->second];
    if (manager.Equal(present, item)) return present;
  }
  _state->items.push_back(item);
  try {
    _state->index.emplace(hash, _state->items.size() - 1);
  } catch (...) {
    _state->items.pop_back();
    throw;
  }
  manager.Hold(item);
  return nullptr;
}

int KOROmxBaseSet::Contains(KOROmxCollecManager& manager, const void* item) const {
  auto range = _state->index.equal_range(manager.Hash(item));
  for (auto it = range.first; it != range.second; ++it)
    if (manager.Equal(_state->items[it->second], item)) return 1;
  return 0;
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
