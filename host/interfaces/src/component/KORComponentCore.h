// Internal state of one component: its reference count, its type, its extensions and
// the interfaces a test removed. Shared by the base object and every extension.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORComponent.h"

class KORComponentCore {
 public:
  KORComponentCore(KORComponent* base, const char* type);
  KORComponentCore(const KORComponentCore&) = delete;
  KORComponentCore& operator=(const KORComponentCore&) = delete;

  HRESULT Query(const IID& iid, void** out);
  unsigned long AddRef() noexcept { return ++_refs; }
  unsigned long Release() noexcept;
  unsigned long RefCount() const noexcept { return _refs.load(); }
  KORComponent* Base() const noexcept { return _base; }
  const KORString& Type() const noexcept { return _type; }

  void Remove(const IID& iid);
  void Restore(const IID& iid);
  bool IsRemoved(const IID& iid) const;

  // Links a standalone object to a core, or reads an object's core.
  static void Bind(KORBaseUnknown* object, KORComponentCore* core) noexcept { object->_core = core; }
  static KORComponentCore* Of(const KORBaseUnknown* object) noexcept { return object->_core; }
  static unsigned long OwnRefs(const KORBaseUnknown* object) noexcept { return object->_ownRefs.load(); }
  static KORBaseUnknown*& LivePrevious(KORBaseUnknown* object) noexcept { return object->_livePrevious; }
  static KORBaseUnknown*& LiveNext(KORBaseUnknown* object) noexcept { return object->_liveNext; }

 private:
  void Destroy() noexcept;

  std::atomic<unsigned long> _refs;
  KORComponent* _base;
  KORString _type;
  mutable std::mutex _mutex;
  std::vector<std::pair<KORExtensionFactory, KORBaseUnknown*>> _extensions;
  std::vector<std::pair<IID, KORBaseUnknown*>> _answers;  // interface -> extension given
  std::vector<IID> _removed;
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
