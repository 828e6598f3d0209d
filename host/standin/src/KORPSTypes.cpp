/*
 * Keeps the process's registry of types, one object per (name, package), and the extra types that
 * count as views of a component type. The public functions lock the registry's mutex, so the
 * private helper that declares a type expects its caller to hold it. Because a key has one object
 * while it stays declared, views are compared by pointer. OwnTypeOf and HasView also follow the
 * component's type chain, so what is declared for one type in the chain answers for a component
 * further along it.
 */
#include "KORPSTypes.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "KORComponent.h"
#include "KORPLMCoreTypes.h"
#include "KORPSType.h"

namespace {

typedef std::pair<std::string, std::string> TypeKey;

struct Registry {
  std::mutex mutex;
  std::map<TypeKey, KORIType_var> types;
  std::map<std::string, std::vector<KORIType_var>> views;  // component type -> views
};

// The caller holds r.mutex, except while Types() builds the registry, which no other thread can
// reach yet. Declaring a key again keeps its object, so handles already given out still compare
// equal.
void DeclareLocked(Registry& r, const std::string& name, const std::string& package) {
  KORIType_var& slot = r.types[TypeKey(name, package)];
  if (!slot) slot = KORIType_var(KORAttach, new KORPSType(name, package));
}

// Safe to call from another file's static initialiser, since the first call builds the registry.
// It is never deleted, so it also outlasts static destructors.
Registry& Types() {
  static Registry* const registry = [] {
    Registry* r = new Registry;
    DeclareLocked(*r, "Positioned3DObject", "Standard");
    for (const char* base : {KORPLMCoreTypes::kReference, KORPLMCoreTypes::kInstance,
                             KORPLMCoreTypes::kRepReference, KORPLMCoreTypes::kRepInstance})
      DeclareLocked(*r, base, "PLMCore");
    return r;
  }();
  return *registry;
}

// The types exist from the host's load on, like the dictionary.
struct MakeAtLoad {
  MakeAtLoad() { Types(); }
} makeAtLoad;

}  // namespace

void KORPSTypes::Declare(const std::string& name, const std::string& package) {
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  DeclareLocked(r, name, package);
}

void KORPSTypes::Forget(const std::string& name, const std::string& package) {
  // Declared before the lock guard because locals are destroyed in reverse order.
  KORIType_var forgotten;  // released after the lock
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.types.find(TypeKey(name, package));
  if (it == r.types.end()) return;
  forgotten = it->second;
  r.types.erase(it);
}

KORIType_var KORPSTypes::Find(const std::string& name, const std::string& package) {
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.types.find(TypeKey(name, package));
  return it == r.types.end() ? KORIType_var() : it->second;
}

KORIType_var KORPSTypes::OwnTypeOf(const std::string& componentType) {
  // The first type in chain order that is declared in PLMCore wins. Find takes the mutex at each
  // step, so the caller must not hold it.
  for (const KORString& type : KORExtensionDictionary::TypeChain(componentType.c_str())) {
    KORIType_var found = Find(type.Text(), "PLMCore");
    if (!!found) return found;
  }
  return KORIType_var();
}

void KORPSTypes::AddView(const std::string& componentType, const std::string& name,
                         const std::string& package) {
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  DeclareLocked(r, name, package);
  KORIType_var type = r.types[TypeKey(name, package)];
  std::vector<KORIType_var>& views = r.views[componentType];
  for (const KORIType_var& view : views)
    if (view.Get() == type.Get()) return;
  views.push_back(type);
}

void KORPSTypes::RemoveView(const std::string& componentType, const std::string& name,
                            const std::string& package) {
  std::vector<KORIType_var> removed;  // released after the lock
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.types.find(TypeKey(name, package));
  auto views = r.views.find(componentType);
  if (it == r.types.end() || views == r.views.end()) return;
  std::vector<KORIType_var>& list = views->second;
  for (auto view = list.begin(); view != list.end(); ++view) {
    if (view->Get() == it->second.Get()) {
      removed.push_back(*view);
      list.erase(view);
      return;
    }
  }
}

bool KORPSTypes::HasView(const std::string& componentType, const KORIType* type) {
  if (!type) return false;
  // Must come before the lock below: OwnTypeOf locks the same mutex, which is not recursive.
  if (OwnTypeOf(componentType).Get() == type) return true;
  const KORListVal<KORString> chain = KORExtensionDictionary::TypeChain(componentType.c_str());
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (const KORString& component : chain) {
    auto views = r.views.find(component.Text());
    if (views == r.views.end()) continue;
    for (const KORIType_var& view : views->second)
      if (view.Get() == type) return true;
  }
  return false;
}
