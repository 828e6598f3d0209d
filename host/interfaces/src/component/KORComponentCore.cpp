/*
 * Answers interface queries on components and keeps the process-wide registries of live objects
 * and interface names. A query enters through KORQueryComponent, reaches the object's core, asks
 * the type table which factory answers the interface, and returns the extension which that factory
 * made before or has Make build and publish one. A component and its extensions share one
 * reference count; when it falls to zero, Destroy deletes the extensions and then the base object.
 * Interfaces removed by tests sit in a side table, read only while a flag bit in _type is set.
 */
#include "KORComponentCore.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <unordered_map>

#include "KORComponentQuery.h"
#include "KORObjectArena.h"

namespace {

// Extensions are made one at a time in the process. A constructor of an extension may
// query other components (or its own) and so make extensions in turn: the lock is
// recursive. Queries of extensions already made never take it.
std::recursive_mutex& MakingLock() {
  // Allocated and never deleted, so that a query made while the process exits still finds a
  // working lock.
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

// Memory of the host's own for a component: in the component's arena when it has one.
void* AllocateBeside(const KORComponent* component, std::size_t size) {
  // Allocate gives null without an arena, for a size above the arena's limit, or when it gets no
  // memory; the heap serves these cases.
  if (void* memory = KORObjectArena::Allocate(KORObjectArena::Of(component), size)) return memory;
  return ::operator new(size);
}
void FreeBeside(void* memory) noexcept {
  // The address alone tells where the memory came from, so callers need not remember which way
  // AllocateBeside went.
  if (!KORObjectArena::Free(memory)) ::operator delete(memory);
}

}  // namespace

// A block of further extensions. A slot is in use once its number is not 0; factory 0 is therefore
// stored as 1.
struct KORComponentCore::More {
  More* older;
  std::atomic<std::uint32_t> numbers[kOwnWords];  // the factory's number plus one, or 0
  std::atomic<KORBaseUnknown*> extensions[kOwnWords];
};

KORComponentCore::KORComponentCore(const char* type)
    : _type(reinterpret_cast<std::uintptr_t>(KORTypeTable::Intern(type))),
      _own{},
      _more(nullptr),
      _livePrevious(nullptr),
      _liveNext(nullptr) {
  static_assert(sizeof(KORComponentCore) <= sizeof(KORComponent::_state) &&
                    alignof(KORComponentCore) <= alignof(void*),
                "a component's state fits in the component");
  // The state follows the base object with nothing between: Base() counts on it.
  static_assert(sizeof(KORComponent) == sizeof(KORBaseUnknown) + sizeof(KORComponent::_state),
                "a component is its base object and its state");
  static_assert(alignof(KORTypeRecord) > kRemoved, "a record's address leaves room for the flag");
  // The first reference belongs to whoever creates the component; the Release that gives it back
  // may destroy the component.
  Base()->_ownRefs.store(1, std::memory_order_relaxed);
  // The base object entered as a standalone object; it is a component.
  KORLiveObjects::Remove(Base());
  KORLiveObjects::AddComponent(this);
}

KORComponentCore::~KORComponentCore() { KORLiveObjects::RemoveComponent(this); }

KORBaseUnknown* KORComponentCore::Extension(std::uint32_t number) const noexcept {
  // The low 48 bits of a word are the address, the rest the tag. For factory number 2 the tag is 3
  // << 48, so an extension at 0x7f0000001000 is kept as 0x00037f0000001000.
  constexpr std::uintptr_t kAddress = (std::uintptr_t{1} << kNumberShift) - 1;
  const std::uintptr_t tag = static_cast<std::uintptr_t>(number + 1) << kNumberShift;
  for (const auto& own : _own) {
    const std::uintptr_t word = own.load(std::memory_order_acquire);
    // An empty word ends the search of the words, not of the blocks: an extension whose address
    // needs more than 48 bits goes to a block even while words are free.
    if (word == 0) return FurtherExtension(number);  // filled in order
    if ((word & ~kAddress) == tag) return reinterpret_cast<KORBaseUnknown*>(word & kAddress);
  }
  return FurtherExtension(number);
}

KORBaseUnknown* KORComponentCore::FurtherExtension(std::uint32_t number) const noexcept {
  // The acquire load of a number pairs with the release store in Publish: a reader that sees the
  // number also sees the extension stored before it, which is why the extension itself can be
  // loaded relaxed.
  for (const More* more = _more.load(std::memory_order_acquire); more; more = more->older)
    for (int i = kOwnWords - 1; i >= 0; --i)
      if (more->numbers[i].load(std::memory_order_acquire) == number + 1)
        return more->extensions[i].load(std::memory_order_relaxed);
  return nullptr;
}

HRESULT KORComponentCore::Query(const IID& iid, void** out) {
  // The base object is answered before the type table and the removals are looked at, so this
  // identity query succeeds even for a type with no extensions.
  if (iid == CLSID_KORBaseUnknown) {
    AddRef();
    *out = Base();
    return S_OK;
  }
  // One load gives both the record's address and the flag in its lowest bit. The flag must be
  // masked off before the word is used as a pointer.
  const std::uintptr_t type = _type.load(std::memory_order_acquire);
  if ((type & kRemoved) && IsRemoved(iid)) return E_NOINTERFACE;
  const KORTypeTable::Answer* answer =
      KORTypeTable::Of(reinterpret_cast<KORTypeRecord*>(type & ~kRemoved))->Find(iid);
  if (!answer) return E_NOINTERFACE;
  // Looked up by the factory's number, not by the interface: interfaces with the same factory
  // number share one extension.
  KORBaseUnknown* extension = Extension(answer->number);
  if (!extension) {
    const HRESULT made = Make(*answer, extension);
    if (FAILED(made)) return made;
  }
  // Counted on the base object, so the caller's reference keeps the component and all its
  // extensions alive together. A failed query returns earlier and adds none.
  AddRef();
  *out = extension;
  return S_OK;
}

// Makes the extension for an answer, or finds the one another thread published while this one
// waited for the lock. Query calls it after its lock-free lookup has failed, so the lookup is
// repeated under the lock to avoid a second extension from the same factory.
HRESULT KORComponentCore::Make(const KORTypeTable::Answer& answer, KORBaseUnknown*& extension) {
  if (!answer.factory) return E_NOINTERFACE;
  std::lock_guard<std::recursive_mutex> lock(MakingLock());
  extension = Extension(answer.number);  // made meanwhile
  if (extension) return S_OK;
  {
    // The extension goes where its component is: in the component's arena, if any.
    struct Placed {
      explicit Placed(KORObjectArena* arena) noexcept { KORObjectArena::PlaceNext(arena); }
      // Clears a placement the factory did not use, also when it leaves by an exception; otherwise
      // the next object made on this thread could land in this component's arena.
      ~Placed() { KORObjectArena::PlaceNext(nullptr); }
    } placed(KORObjectArena::Of(Base()));
    extension = answer.factory();
  }
  if (!extension) return E_OUTOFMEMORY;
  // The extension's base object entered the registry as a standalone object. It is taken out and
  // bound to its component before Publish, since other threads may use it as soon as it is
  // published.
  KORLiveObjects::Remove(extension);
  Bind(extension, this);
  Publish(answer.number, extension);
  return S_OK;
}

// Stores a finished extension where Extension looks for it. Make calls it under the making lock,
// so there is one writer at a time and relaxed loads suffice here; the release stores are for the
// readers, which take no lock.
void KORComponentCore::Publish(std::uint32_t number, KORBaseUnknown* extension) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(extension);
  if ((address >> kNumberShift) == 0) {
    for (auto& own : _own) {
      if (own.load(std::memory_order_relaxed) != 0) continue;
      own.store(address | (static_cast<std::uintptr_t>(number + 1) << kNumberShift),
                std::memory_order_release);
      return;
    }
  }
  More* more = _more.load(std::memory_order_relaxed);
  // kOwnWords stands for "no free slot", which also covers a component that has no block yet.
  int free = kOwnWords;
  if (more)
    for (int i = 0; i < kOwnWords && free == kOwnWords; ++i)
      if (more->numbers[i].load(std::memory_order_relaxed) == 0) free = i;
  if (free == kOwnWords) {
    // Readers may be in the newest block: a new one goes in front, filled first.
    More* made = new (AllocateBeside(Base(), sizeof(More))) More{more, {}, {}};
    made->extensions[0].store(extension, std::memory_order_relaxed);
    // Relaxed is enough in a new block: no reader can reach it until the release store to _more
    // below.
    made->numbers[0].store(number + 1, std::memory_order_relaxed);
    _more.store(made, std::memory_order_release);
    return;
  }
  more->extensions[free].store(extension, std::memory_order_relaxed);
  // The number goes last: it is what marks the slot as filled for readers already walking this
  // block.
  more->numbers[free].store(number + 1, std::memory_order_release);
}

void KORComponentCore::Destroy() noexcept {
  // The removals are keyed by address. An entry left behind would pass to a later component made
  // at the same place.
  if (_type.load(std::memory_order_acquire) & kRemoved) {
    Removals& r = Removed();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.removed.erase(this);
  }
  // Extensions go first, the newest first, out of the component's words before: they
  // may still look at their component while they die.
  KORBaseUnknown* own[kOwnWords];
  for (int i = 0; i < kOwnWords; ++i)
    own[i] = reinterpret_cast<KORBaseUnknown*>(_own[i].exchange(0, std::memory_order_acq_rel) &
                                               ((std::uintptr_t{1} << kNumberShift) - 1));
  More* more = _more.exchange(nullptr, std::memory_order_acq_rel);
  while (more) {
    for (int i = kOwnWords - 1; i >= 0; --i)
      if (more->numbers[i].load(std::memory_order_relaxed) != 0)
        delete more->extensions[i].load(std::memory_order_relaxed);
    // Read before the block is freed, as the link lies inside it.
    More* older = more->older;
    more->~More();
    FreeBeside(more);
    more = older;
  }
  // Words never filled give null here, which delete ignores. The words go after the blocks because
  // they were filled first.
  for (int i = kOwnWords - 1; i >= 0; --i) delete own[i];
  // Nothing may touch this object's members after this line.
  delete Base();  // which destroys this state with it
}

bool KORComponentCore::IsKindOf(const char* base, std::size_t length) const {
  return KORTypeTable::Of(Record())->IsKindOf(base, length);
}

KORListVal<IID> KORComponentCore::Interfaces() const {
  KORListVal<IID> result;
  for (const IID& iid : KORTypeTable::Of(Record())->Interfaces())
    if (!IsRemoved(iid)) result.Append(iid);
  return result;
}

// The list entry is written before the flag is set, both under the mutex. A reader that sees the
// flag then waits for the mutex and finds the entry. Removing an interface twice keeps one entry.
void KORComponentCore::Remove(const IID& iid) {
  Removals& r = Removed();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<IID>& removed = r.removed[this];
  if (std::find(removed.begin(), removed.end(), iid) == removed.end()) removed.push_back(iid);
  _type.fetch_or(kRemoved, std::memory_order_release);
}

void KORComponentCore::Restore(const IID& iid) {
  Removals& r = Removed();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.removed.find(this);
  if (it == r.removed.end()) return;
  it->second.erase(std::remove(it->second.begin(), it->second.end(), iid), it->second.end());
  // With the last removal undone the flag goes too, so later queries skip the side table and its
  // mutex again.
  if (it->second.empty()) {
    r.removed.erase(it);
    _type.fetch_and(~kRemoved, std::memory_order_release);
  }
}

bool KORComponentCore::IsRemoved(const IID& iid) const {
  if (!(_type.load(std::memory_order_acquire) & kRemoved)) return false;
  Removals& r = Removed();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.removed.find(this);
  return it != r.removed.end() &&
         std::find(it->second.begin(), it->second.end(), iid) != it->second.end();
}

namespace {

// Standalone objects by address: open addressing with linear probing, at least every
// second slot free, removal by shifting back what follows (no tombstones).
class StandaloneSet {
 public:
  void Add(KORBaseUnknown* object) noexcept {
    // Grows before more than half the slots would be taken: with 64 slots, the 33rd object brings
    // 128. The empty slots are also what ends the probing loops here and in Remove.
    if (2 * (_size + 1) > _capacity && !Grow()) return;  // no memory: the kit misses it
    std::size_t at = Slot(object);
    while (_slots[at]) {
      if (_slots[at] == object) return;
      at = (at + 1) & (_capacity - 1);
    }
    _slots[at] = object;
    ++_size;
  }
  void Remove(const KORBaseUnknown* object) noexcept {
    // An empty set may have no slots at all, and Slot needs a capacity above zero for its mask.
    if (!_size) return;
    const std::size_t mask = _capacity - 1;
    std::size_t at = Slot(object);
    while (_slots[at] != object) {
      if (!_slots[at]) return;  // not in the set
      at = (at + 1) & mask;
    }
    // Moves back each following object that may stand in the freed slot.
    for (std::size_t next = (at + 1) & mask; _slots[next]; next = (next + 1) & mask) {
      const std::size_t home = Slot(_slots[next]);
      // An object moves back if its home slot is not after the gap, counted around the end of the
      // table. With the gap at 5, an object in 6 whose home is 5 moves (1 >= 1), while one whose
      // home is 6 stays (0 < 1). Without this, a lookup would stop at the gap and miss the objects
      // behind it.
      if (((next - home) & mask) >= ((next - at) & mask)) {
        _slots[at] = _slots[next];
        at = next;
      }
    }
    _slots[at] = nullptr;
    --_size;
  }
  template <class Visit>
  void ForEach(Visit visit) const {
    for (std::size_t i = 0; i < _capacity; ++i)
      if (_slots[i]) visit(_slots[i]);
  }

 private:
  std::size_t Slot(const KORBaseUnknown* object) const noexcept {
    // Aligned addresses end in the same zero bits, so the slot is taken from higher bits of the
    // product. The mask works as a modulus only because the capacity is a power of two.
    return static_cast<std::size_t>(
               (reinterpret_cast<std::uintptr_t>(object) * 0x9E3779B97F4A7C15ull) >> 32) &
           (_capacity - 1);
  }
  bool Grow() noexcept {
    const std::size_t capacity = _capacity ? 2 * _capacity : 64;
    KORBaseUnknown** slots = new (std::nothrow) KORBaseUnknown*[capacity]();
    if (!slots) return false;
    KORBaseUnknown** old = _slots;
    const std::size_t oldCapacity = _capacity;
    _slots = slots;
    _capacity = capacity;
    // Add counts the objects again as it places them anew; their slots change with the capacity.
    // It cannot grow again in this loop, as the old objects fill at most a quarter of the new
    // slots.
    _size = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
      if (old[i]) Add(old[i]);
    delete[] old;
    return true;
  }

  KORBaseUnknown** _slots = nullptr;
  std::size_t _capacity = 0;  // a power of two
  std::size_t _size = 0;
};

struct LiveObjects {
  std::mutex mutex;
  KORComponentCore* firstComponent = nullptr;
  StandaloneSet standalone;
};

// Never destroyed, so that objects that die during exit still find it.
LiveObjects& Live() {
  static LiveObjects* const live = new LiveObjects;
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
  LiveObjects& live = Live();
  KORRefCount::LockUnlessAlone<std::mutex> lock(live.mutex);
  live.standalone.Add(object);
}

void KORLiveObjects::Remove(KORBaseUnknown* object) noexcept {
  LiveObjects& live = Live();
  KORRefCount::LockUnlessAlone<std::mutex> lock(live.mutex);
  live.standalone.Remove(object);
}

void KORLiveObjects::AddComponent(KORComponentCore* core) noexcept {
  LiveObjects& live = Live();
  KORRefCount::LockUnlessAlone<std::mutex> lock(live.mutex);
  // New components go to the front. The core's previous link is already null from its constructor,
  // as the first in the list requires.
  KORComponentCore::LiveNext(core) = live.firstComponent;
  if (live.firstComponent) KORComponentCore::LivePrevious(live.firstComponent) = core;
  live.firstComponent = core;
}

void KORLiveObjects::RemoveComponent(KORComponentCore* core) noexcept {
  LiveObjects& live = Live();
  KORRefCount::LockUnlessAlone<std::mutex> lock(live.mutex);
  KORComponentCore*& previous = KORComponentCore::LivePrevious(core);
  KORComponentCore*& next = KORComponentCore::LiveNext(core);
  // A null previous link means either the first component or one not in the list; comparing with
  // the head tells them apart and makes a second removal harmless.
  if (!previous && live.firstComponent != core) return;  // not in the list
  if (previous)
    KORComponentCore::LiveNext(previous) = next;
  else
    live.firstComponent = next;
  if (next) KORComponentCore::LivePrevious(next) = previous;
  previous = nullptr;
  next = nullptr;
}

// Lists the components first, then the standalone objects. A component appears once because its
// constructor moved it from the set to the list, and an extension has left the set by the time
// Make binds it.
KORListVal<KORLiveObject> KORObjectRegistry::Snapshot() {
  LiveObjects& live = Live();
  std::lock_guard<std::mutex> lock(live.mutex);
  KORListVal<KORLiveObject> result;
  for (KORComponentCore* core = live.firstComponent; core;
       core = KORComponentCore::LiveNext(core)) {
    KORLiveObject entry;
    entry.object = core->Base();
    entry.references = core->RefCount();
    entry.type = core->Type();
    entry.component = true;
    result.Append(entry);
  }
  live.standalone.ForEach([&result](const KORBaseUnknown* object) {
    KORLiveObject entry;
    entry.object = object;
    entry.references = KORComponentCore::OwnRefs(object);
    entry.type = object->IsA();
    entry.component = false;
    result.Append(entry);
  });
  return result;
}

void KORInterfaceNames::Record(const char* name, const IID& iid) {
  InterfaceNameTable& names = Names();
  std::lock_guard<std::mutex> lock(names.mutex);
  // The first IID recorded for a name stays: emplace changes nothing when the name is already
  // there. The name must not be null, as a std::string is made from it.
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

// Clears *out before anything else can fail, so the caller finds null there after an error. A
// standalone object has no core and answers E_NOINTERFACE.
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

// Leads from an extension, or from the component itself, to the component; null for a null or
// standalone object.
const KORComponent* KORComponentOf(const KORBaseUnknown* object) noexcept {
  const KORComponentCore* core = object ? KORComponentCore::Of(object) : nullptr;
  return core ? core->Base() : nullptr;
}
