#include "KORComponentCore.h"

#include <algorithm>
#include <map>

#include "KORComponentQuery.h"

KORComponentCore::KORComponentCore(KORComponent* base, const char* type)
    : _refs(1), _base(base), _type(type ? type : "") {}

HRESULT KORComponentCore::Query(const IID& iid, void** out) {
  if (iid == CLSID_KORBaseUnknown) {
    AddRef();
    *out = _base;
    return S_OK;
  }
  {
    // A component keeps the answers it gave: its set of interfaces does not change
    // while it lives, and a repeated query then costs no dictionary lookup.
    std::lock_guard<std::mutex> lock(_mutex);
    if (std::find(_removed.begin(), _removed.end(), iid) != _removed.end()) return E_NOINTERFACE;
    for (const auto& answer : _answers) {
      if (answer.first == iid) {
        AddRef();
        *out = answer.second;
        return S_OK;
      }
    }
  }
  KORExtensionFactory factory = KORExtensionDictionary::Find(_type.CastToCharPtr(), iid);
  if (!factory) return E_NOINTERFACE;

  KORBaseUnknown* extension = nullptr;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& entry : _extensions)
      if (entry.first == factory) extension = entry.second;
    if (!extension) {
      // One extension object per factory, so that two interfaces installed with the
      // same factory yield the same object.
      extension = factory();
      if (!extension) return E_OUTOFMEMORY;
      KORLiveObjects::Remove(extension);
      Bind(extension, this);
      _extensions.emplace_back(factory, extension);
    }
    _answers.emplace_back(iid, extension);
  }
  AddRef();
  *out = extension;
  return S_OK;
}

unsigned long KORComponentCore::Release() noexcept {
  unsigned long left = --_refs;
  if (left == 0) Destroy();
  return left;
}

void KORComponentCore::Destroy() noexcept {
  std::vector<std::pair<KORExtensionFactory, KORBaseUnknown*>> extensions;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    extensions.swap(_extensions);
    _answers.clear();
  }
  // Extensions go first: they may still look at their component while they die.
  for (auto it = extensions.rbegin(); it != extensions.rend(); ++it) delete it->second;
  delete _base;  // the component deletes this core
}

void KORComponentCore::Remove(const IID& iid) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (std::find(_removed.begin(), _removed.end(), iid) == _removed.end()) _removed.push_back(iid);
}

void KORComponentCore::Restore(const IID& iid) {
  std::lock_guard<std::mutex> lock(_mutex);
  _removed.erase(std::remove(_removed.begin(), _removed.end(), iid), _removed.end());
}

bool KORComponentCore::IsRemoved(const IID& iid) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return std::find(_removed.begin(), _removed.end(), iid) != _removed.end();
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
  std::lock_guard<std::mutex> lock(live.mutex);
  if (KORComponentCore::LivePrevious(object) || live.first == object) return;
  KORComponentCore::LiveNext(object) = live.first;
  if (live.first) KORComponentCore::LivePrevious(live.first) = object;
  live.first = object;
  ++live.size;
}

void KORLiveObjects::Remove(KORBaseUnknown* object) noexcept {
  LiveList& live = Live();
  std::lock_guard<std::mutex> lock(live.mutex);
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
