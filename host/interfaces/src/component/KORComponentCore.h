// Internal state of one component: its type, its extensions, whether a test removed
// interfaces, and its place in the host's list of live components. It lives inside the
// component's base object, whose own count is the component's reference count, and is
// shared by the base object and every extension.
//
// A query reads without lock and without allocation once the component has made the
// extension: the type's table says which factory answers the interface, and the
// component looks the extension of that factory up among those it made, first in four
// words of its own that follow its type (the first extensions made: what a walk asks of
// an instance), then in blocks of four more, made as needed, newest first. A new
// extension is made under a lock and then published. Everything a query reads of the
// component, its base object's count included, lies in its first 64 bytes.
//
// Extensions count no references of their own and are in no list of live objects: all
// they keep of their own is their component (KORBaseUnknown::_core).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORComponent.h"
#include "KORRefCount.h"
#include "KORTypeTable.h"

class KORComponentCore {
 public:
  // Made inside the component's base object, as its last member.
  explicit KORComponentCore(const char* type);
  // Takes the component out of the list of live components.
  ~KORComponentCore();
  KORComponentCore(const KORComponentCore&) = delete;
  KORComponentCore& operator=(const KORComponentCore&) = delete;

  HRESULT Query(const IID& iid, void** out);
  unsigned long AddRef() noexcept { return KORRefCount::Increment(Base()->_ownRefs); }
  unsigned long Release() noexcept {
    const unsigned long left = KORRefCount::Decrement(Base()->_ownRefs);
    if (left == 0) Destroy();
    return left;
  }
  unsigned long RefCount() const noexcept {
    return Base()->_ownRefs.load(std::memory_order_relaxed);
  }
  // The component whose state this is: the state is the component's last member, right
  // after its base object (KORComponentCore's constructor checks the layout).
  KORComponent* Base() const noexcept {
    return reinterpret_cast<KORComponent*>(
        reinterpret_cast<char*>(const_cast<KORComponentCore*>(this)) - sizeof(KORBaseUnknown));
  }
  const KORString& Type() const noexcept { return Record()->name; }
  // Whether base (length characters) names the component's type or one of its
  // ancestors. Lock-free.
  bool IsKindOf(const char* base, std::size_t length) const;
  // The interfaces the component answers for now.
  KORListVal<IID> Interfaces() const;

  void Remove(const IID& iid);
  void Restore(const IID& iid);
  bool IsRemoved(const IID& iid) const;

  // Links a standalone object to a core, or reads an object's core.
  static void Bind(KORBaseUnknown* object, KORComponentCore* core) noexcept {
    object->_core = core;
  }
  static KORComponentCore* Of(const KORBaseUnknown* object) noexcept { return object->_core; }
  static unsigned long OwnRefs(const KORBaseUnknown* object) noexcept {
    return object->_ownRefs.load();
  }

  // The host's list of live components, threaded through their states.
  static KORComponentCore*& LivePrevious(KORComponentCore* core) noexcept {
    return core->_livePrevious;
  }
  static KORComponentCore*& LiveNext(KORComponentCore* core) noexcept { return core->_liveNext; }

 private:
  struct More;  // four more extensions, and the block made before
  // A word of the component's own: an extension's address with its factory's number
  // plus one in the top bits, or 0. Extensions at addresses of more bits go to blocks.
  static constexpr int kNumberShift = 48;
  static constexpr int kOwnWords = 4;
  // Set in _type when a test removed interfaces of the component.
  static constexpr std::uintptr_t kRemoved = 1;

  KORTypeRecord* Record() const noexcept {
    return reinterpret_cast<KORTypeRecord*>(_type.load(std::memory_order_relaxed) & ~kRemoved);
  }
  inline KORBaseUnknown* Extension(std::uint32_t number) const noexcept;
  // The extension in the blocks: out of the line of queries that find it in the words.
#if defined(__GNUC__)
  __attribute__((noinline, cold))
#endif
  KORBaseUnknown*
  FurtherExtension(std::uint32_t number) const noexcept;
  HRESULT Make(const KORTypeTable::Answer& answer, KORBaseUnknown*& extension);
  void Publish(std::uint32_t number, KORBaseUnknown* extension);
  void Destroy() noexcept;

  // What a query reads, in this order.
  std::atomic<std::uintptr_t> _type;            // the type's record, and kRemoved
  std::atomic<std::uintptr_t> _own[kOwnWords];  // filled in order
  // What it reads only for a component of more extensions, and the live list.
  std::atomic<More*> _more;  // the newest block
  KORComponentCore* _livePrevious;
  KORComponentCore* _liveNext;
};

// The registry of live objects: components, in a list threaded through their states, and
// standalone objects, in a hash set (they have no room of their own for it). Adding and
// removing cost no allocation but the set's growth.
namespace KORLiveObjects {
// Every object enters as a standalone object when its base object is made, and leaves
// (if it is still there) when it is destroyed.
void Add(KORBaseUnknown* object) noexcept;
void Remove(KORBaseUnknown* object) noexcept;
// A component moves to the list when its state is made, and leaves it with its state.
void AddComponent(KORComponentCore* core) noexcept;
void RemoveComponent(KORComponentCore* core) noexcept;
}  // namespace KORLiveObjects

// Name -> IID of every interface whose meta-class was created.
namespace KORInterfaceNames {
void Record(const char* name, const IID& iid);
bool Find(const char* name, IID& iid);
}  // namespace KORInterfaceNames
