#include "KORPSProviders.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KORComponent.h"
#include "KORHostFaultHook.h"
#include "KORIVisitor.h"
#include "KORPSProviderWalk.h"

namespace {

struct Registry {
  std::mutex mutex;
  // (kind, component type) -> providers in order of registration
  std::map<std::pair<std::string, std::string>, std::vector<KORBaseUnknown_var>> providers;
};

Registry& Providers() {
  static Registry* const registry = new Registry;
  return *registry;
}

std::pair<std::string, std::string> Key(const char* kind, const char* type) {
  return {kind ? kind : "", type ? type : ""};
}

}  // namespace

void KORPSProviders::Add(const char* kind, const char* componentType, KORBaseUnknown* provider) {
  if (!provider) return;
  Registry& r = Providers();
  std::lock_guard<std::mutex> lock(r.mutex);
  // A provider added twice is stored twice and found twice; Remove takes out one entry per call,
  // the earliest.
  r.providers[Key(kind, componentType)].emplace_back(provider);
}

void KORPSProviders::Remove(const char* kind, const char* componentType, KORBaseUnknown* provider) {
  // Declared before the lock so that it is destroyed after it: a last release may run the
  // provider's destructor, and one that called back into the registry would block on the mutex.
  KORBaseUnknown_var removed;  // released after the lock
  Registry& r = Providers();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.providers.find(Key(kind, componentType));
  if (it == r.providers.end()) return;
  for (auto p = it->second.begin(); p != it->second.end(); ++p) {
    if (static_cast<KORBaseUnknown*>(*p) == provider) {
      removed = *p;
      it->second.erase(p);
      return;
    }
  }
}

KORListValKORBaseUnknown_var KORPSProviders::Find(const char* kind, const char* componentType) {
  KORListValKORBaseUnknown_var found;
  const KORListVal<KORString> chain = KORExtensionDictionary::TypeChain(componentType);
  Registry& r = Providers();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const KORString& type : chain) {
    auto it = r.providers.find(Key(kind, type.CastToCharPtr()));
    if (it == r.providers.end()) continue;
    for (const KORBaseUnknown_var& provider : it->second) found.Append(provider);
  }
  return found;
}

HRESULT KORPSProviderWalk::Hand(const KORBaseUnknown* object, const char* kind, const IID& iid,
                                KORIVisitor* visitor) {
  if (!object || !kind || !visitor) return E_INVALIDARG;
  const KORComponent* component = dynamic_cast<const KORComponent*>(object->BaseObjectNoCall());
  if (!component) return S_OK;
  for (const KORBaseUnknown_var& provider :
       KORPSProviders::Find(kind, component->TypeName().CastToCharPtr())) {
    void* queried = nullptr;
    if (FAILED(provider->QueryInterface(iid, &queried)) || !queried) continue;
    // Takes over the reference from QueryInterface and gives it back at the end of the round, so a
    // visitor that keeps the object needs a reference of its own.
    KORBaseUnknown_var held(KORAttach, static_cast<KORBaseUnknown*>(queried));
    HRESULT hr = visitor->Visit(held);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}
