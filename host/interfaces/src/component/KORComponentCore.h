// Internal state of one component: its type, its extensions and whether a test removed
// interfaces; it lives inside the component's base object, whose own count is the
// component's reference count. Shared by the base object and every extension.
//
// A query reads without lock and without allocation once the component has made the
// extension: the type's table says which factory answers the interface, and the
// component looks the extension of that factory up among those it made, first in a
// few words of its own (the first extensions made) and then in a list threaded through
// the extension objects themselves, newest first. A new extension is made under a lock
// and then published.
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
  KORComponentCore(const KORComponentCore&) = delete;
  KORComponentCore& operator=(const KORComponentCore&) = delete;

  HRESULT Query(const IID& iid, void** out);
  unsigned long AddRef() noexcept { return KORRefCount::Increment(Base()->_ownRefs); }
  unsigned long Release() noexcept;
  unsigned long RefCount() const noexcept {
    return Base()->_ownRefs.load(std::memory_order_relaxed);
  }
  // The component whose state this is: the state is the component's last member, right
  // after its base object (KORComponentCore's constructor checks the layout).
  KORComponent* Base() const noexcept {
    return reinterpret_cast<KORComponent*>(
        reinterpret_cast<char*>(const_cast<KORComponentCore*>(this)) - sizeof(KORBaseUnknown));
  }
  const KORString& Type() const noexcept { return _type->name; }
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
  static KORBaseUnknown*& LivePrevious(KORBaseUnknown* object) noexcept {
    return object->_livePrevious;
  }
  static KORBaseUnknown*& LiveNext(KORBaseUnknown* object) noexcept { return object->_liveNext; }

 private:
  // An extension is out of the list of live objects and counts no references of its
  // own: its link holds the next extension of its component, and its count the number
  // of the factory that made it.
  static KORBaseUnknown*& NextExtension(KORBaseUnknown* extension) noexcept {
    return extension->_liveNext;
  }
  static unsigned long NumberOf(const KORBaseUnknown* extension) noexcept {
    return extension->_ownRefs.load(std::memory_order_relaxed);
  }
  // A word of the component's own: an extension's address with its factory's number
  // plus one in the top bits, or 0.
  static constexpr int kNumberShift = 48;
  static constexpr int kOwnWords = 3;

  KORBaseUnknown* Extension(std::uint32_t number) const noexcept;
  HRESULT Make(const KORTypeTable::Answer& answer, KORBaseUnknown*& extension);
  void Destroy() noexcept;

  KORTypeRecord* _type;
  std::atomic<std::uintptr_t> _own[kOwnWords];  // filled in order
  std::atomic<KORBaseUnknown*> _extensions;     // every extension, the newest first
  std::atomic<bool> _removed;                   // whether a test removed interfaces
};

// The registry of live objects (base objects of components and standalone objects): a
// list threaded through the objects themselves, so that adding and removing cost no
// allocation and no hashing.
namespace KORLiveObjects {
void Add(KORBaseUnknown* object) noexcept;
void Remove(KORBaseUnknown* object) noexcept;
}  // namespace KORLiveObjects

// Name -> IID of every interface whose meta-class was created.
namespace KORInterfaceNames {
void Record(const char* name, const IID& iid);
bool Find(const char* name, IID& iid);
}  // namespace KORInterfaceNames
