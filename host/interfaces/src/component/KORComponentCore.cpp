#include "KORComponentCore.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "KORComponentQuery.h"
#include "KORObjectArena.h"

namespace {

// Extensions are made one at a time in the process. A constructor of an extension may
// query other components (or its own) and so make extensions in turn: the lock is
// recursive. Queries of extensions already made never take it.
std::recursive_mutex& MakingLock() {
  static std::recursive_mutex* const lock = new std::recursive_mutex;
  return *lock;
}

// The interfaces that tests removed, per component; only components whose flag is set
// have an entry.
struct Removals {
  std::mutex mutex;
  std::unordered_map<const KORComponentCore*, std::vector<IID>> removed;
};

Removals& Removed() {
  static Removals* const removals = new Removals;
  return *removals;
}

}  // namespace

KORComponentCore::KORComponentCore(const char* type)
    : _type(KORTypeTable::Intern(type)), _own{}, _extensions(nullptr), _removed(false) {
  static_assert(sizeof(KORComponentCore) <= sizeof(KORComponent::_state) &&
                    alignof(KORComponentCore) <= alignof(void*),
                "a component's state fits in the component");
  // The state follows the base object with nothing between: Base() counts on it.
  static_assert(sizeof(KORComponent) == sizeof(KORBaseUnknown) + sizeof(KORComponent::_state),
                "a component is its base object and its state");
  Base()->_ownRefs.store(1, std::memory_order_relaxed);
}

KORBaseUnknown* KORComponentCore::Extension(std::uint32_t number) const noexcept {
  const std::uintptr_t tag = static_cast<std::uintptr_t>(number + 1) << kNumberShift;
  for (const auto& own : _own) {
    const std::uintptr_t word = own.load(std::memory_order_acquire);
    if (word == 0) return nullptr;  // filled in order: no later extension either
    if ((word & ~((std::uintptr_t{1} << kNumberShift) - 1)) == tag)
      return reinterpret_cast<KORBaseUnknown*>(word & ((std::uintptr_t{1} << kNumberShift) - 1));
  }
  for (KORBaseUnknown* extension = _extensions.load(std::memory_order_acquire); extension;
       extension = NextExtension(extension))
    if (NumberOf(extension) == number) return extension;
  return nullptr;
}

HRESULT KORComponentCore::Query(const IID& iid, void** out) {
  if (iid == CLSID_KORBaseUnknown) {
    AddRef();
    *out = Base();
    return S_OK;
  }
  if (_removed.load(std::memory_order_acquire) && IsRemoved(iid)) return E_NOINTERFACE;
  const KORTypeTable::Answer* answer = KORTypeTable::Of(_type)->Find(iid);
  if (!answer) return E_NOINTERFACE;
  KORBaseUnknown* extension = Extension(answer->number);
  if (!extension) {
    const HRESULT made = Make(*answer, extension);
    if (FAILED(made)) return made;
  }
  AddRef();
  *out = extension;
  return S_OK;
}

HRESULT KORComponentCore::Make(const KORTypeTable::Answer& answer, KORBaseUnknown*& extension) {
  if (!answer.factory) return E_NOINTERFACE;
  std::lock_guard<std::recursive_mutex> lock(MakingLock());
  extension = Extension(answer.number);  // made meanwhile
  if (extension) return S_OK;
  {
    // The extension goes where its component is: in the component's arena, if any.
    struct Placed {
      explicit Placed(KORObjectArena* arena) noexcept { KORObjectArena::PlaceNext(arena); }
      ~Placed() { KORObjectArena::PlaceNext(nullptr); }
    } placed(KORObjectArena::Of(Base()));
    extension = answer.factory();
  }
  if (!extension) return E_OUTOFMEMORY;
  KORLiveObjects::Remove(extension);
  Bind(extension, this);
  extension->_ownRefs.store(answer.number, std::memory_order_relaxed);
  NextExtension(extension) = _extensions.load(std::memory_order_relaxed);
  _extensions.store(extension, std::memory_order_release);
  // The first extensions are found in the component's own words as well.
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(extension);
  if ((address >> kNumberShift) == 0) {
    for (auto& own : _own) {
      if (own.load(std::memory_order_relaxed) != 0) continue;
      own.store(address | (static_cast<std::uintptr_t>(answer.number + 1) << kNumberShift),
                std::memory_order_release);
      break;
    }
  }
  return S_OK;
}

unsigned long KORComponentCore::Release() noexcept {
  const unsigned long left = KORRefCount::Decrement(Base()->_ownRefs);
  if (left == 0) Destroy();
  return left;
}

void KORComponentCore::Destroy() noexcept {
  if (_removed.load(std::memory_order_acquire)) {
    Removals& r = Removed();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.removed.erase(this);
  }
  // Extensions go first, the newest first: they may still look at their component
  // while they die.
  KORBaseUnknown* extension = _extensions.exchange(nullptr, std::memory_order_acq_rel);
  for (auto& own : _own) own.store(0, std::memory_order_relaxed);
  while (extension) {
    KORBaseUnknown* next = std::exchange(NextExtension(extension), nullptr);
    delete extension;
    extension = next;
  }
  delete Base();  // which destroys this state with it
}

bool KORComponentCore::IsKindOf(const char* base, std::size_t length) const {
  return KORTypeTable::Of(_type)->IsKindOf(base, length);
}

KORListVal<IID> KORComponentCore::Interfaces() const {
  KORListVal<IID> result;
  for (const IID& iid : KORTypeTable::Of(_type)->Interfaces())
    if (!IsRemoved(iid)) result.Append(iid);
  return result;
}

void KORComponentCore::Remove(const IID& iid) {
  Removals& r = Removed();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<IID>& removed = r.removed[this];
  if (std::find(removed.begin(), removed.end(), iid) == removed.end()) removed.push_back(iid);
  _removed.store(true, std::memory_order_release);
}

void KORComponentCore::Restore(const IID& iid) {
  Removals& r = Removed();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.removed.find(this);
  if (it == r.removed.end()) return;
  it->second.erase(std::remove(it->second.begin(), it->second.end(), iid), it->second.end());
  if (it->second.empty()) {
    r.removed.erase(it);
    _removed.store(false, std::memory_order_release);
  }
}

bool KORComponentCore::IsRemoved(const IID& iid) const {
  if (!_removed.load(std::memory_order_acquire)) return false;
  Removals& r = Removed();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.removed.find(this);
  return it != r.removed.end() &&
         std::find(it->second.begin(), it->second.end(), iid) != it->second.end();
}

namespace {

struct LiveList {
  std::mutex mutex;
  KORBaseUnknown* first = nullptr;
  std::size_t size = 0;
};

// Never destroyed, so that objects that die during exit still find it.
LiveList& Live() {
  static LiveList* const live = new LiveList;
  return *live;
}

struct InterfaceNameTable {
  std::mutex mutex;
  std::map<std::string, IID> byName;
};

InterfaceNameTable& Names() {
  static InterfaceNameTable* const names = new InterfaceNameTable;
  return *names;
}

}  // namespace

void KORLiveObjects::Add(KORBaseUnknown* object) noexcept {
  LiveList& live = Live();
  KORRefCount::LockUnlessAlone<std::mutex> lock(live.mutex);
  if (KORComponentCore::LivePrevious(object) || live.first == object) return;
  KORComponentCore::LiveNext(object) = live.first;
  if (live.first) KORComponentCore::LivePrevious(live.first) = object;
  live.first = object;
  ++live.size;
}

void KORLiveObjects::Remove(KORBaseUnknown* object) noexcept {
  LiveList& live = Live();
  KORRefCount::LockUnlessAlone<std::mutex> lock(live.mutex);
  KORBaseUnknown*& previous = KORComponentCore::LivePrevious(object);
  KORBaseUnknown*& next = KORComponentCore::LiveNext(object);
  if (!previous && live.first != object) return;  // not in the list
  if (previous)
    KORComponentCore::LiveNext(previous) = next;
  else
    live.first = next;
  if (next) KORComponentCore::LivePrevious(next) = previous;
  previous = nullptr;
  next = nullptr;
  --live.size;
}

KORListVal<KORLiveObject> KORObjectRegistry::Snapshot() {
  LiveList& live = Live();
  std::lock_guard<std::mutex> lock(live.mutex);
  KORListVal<KORLiveObject> result;
  for (KORBaseUnknown* object = live.first; object; object = KORComponentCore::LiveNext(object)) {
    KORLiveObject entry;
    entry.object = object;
    if (KORComponentCore* core = KORComponentCore::Of(object)) {
      entry.references = core->RefCount();
      entry.type = core->Type();
      entry.component = true;
    } else {
      entry.references = KORComponentCore::OwnRefs(object);
      entry.type = object->IsA();
      entry.component = false;
    }
    result.Append(entry);
  }
  return result;
}

void KORInterfaceNames::Record(const char* name, const IID& iid) {
  InterfaceNameTable& names = Names();
  std::lock_guard<std::mutex> lock(names.mutex);
  names.byName.emplace(name, iid);
}

bool KORInterfaceNames::Find(const char* name, IID& iid) {
  InterfaceNameTable& names = Names();
  std::lock_guard<std::mutex> lock(names.mutex);
  auto it = names.byName.find(name);
  if (it == names.byName.end()) return false;
  iid = it->second;
  return true;
}

HRESULT KORQueryComponent(const KORBaseUnknown* object, const IID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!object) return E_INVALIDARG;
  KORComponentCore* core = KORComponentCore::Of(object);
  if (!core) return E_NOINTERFACE;
  return core->Query(iid, out);
}

bool KORComponentIsKindOf(const KORBaseUnknown* object, const char* base, std::size_t length) {
  const KORComponentCore* core = object ? KORComponentCore::Of(object) : nullptr;
  return core && base && core->IsKindOf(base, length);
}

const KORComponent* KORComponentOf(const KORBaseUnknown* object) noexcept {
  const KORComponentCore* core = object ? KORComponentCore::Of(object) : nullptr;
  return core ? core->Base() : nullptr;
}
