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

void KORPSTypes::Declare(KORStringRef name, KORStringRef package) {
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  DeclareLocked(r, name.Text(), package.Text());
}

void KORPSTypes::Forget(KORStringRef name, KORStringRef package) {
  KORIType_var forgotten;  // released after the lock
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.types.find(TypeKey(name.Text(), package.Text()));
  if (it == r.types.end()) return;
  forgotten = it->second;
  r.types.erase(it);
}

KORIType_var KORPSTypes::Find(KORStringRef name, KORStringRef package) {
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.types.find(TypeKey(name.Text(), package.Text()));
  return it == r.types.end() ? KORIType_var() : it->second;
}

KORIType_var KORPSTypes::OwnTypeOf(KORStringRef componentType) {
  for (const KORString& type : KORExtensionDictionary::TypeChain(componentType.Text().c_str())) {
    KORIType_var found = Find(type, "PLMCore");
    if (!!found) return found;
  }
  return KORIType_var();
}

void KORPSTypes::AddView(KORStringRef componentType, KORStringRef name, KORStringRef package) {
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  DeclareLocked(r, name.Text(), package.Text());
  KORIType_var type = r.types[TypeKey(name.Text(), package.Text())];
  std::vector<KORIType_var>& views = r.views[componentType.Text()];
  for (const KORIType_var& view : views)
    if (view.Get() == type.Get()) return;
  views.push_back(type);
}

void KORPSTypes::RemoveView(KORStringRef componentType, KORStringRef name, KORStringRef package) {
  std::vector<KORIType_var> removed;  // released after the lock
  Registry& r = Types();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.types.find(TypeKey(name.Text(), package.Text()));
  auto views = r.views.find(componentType.Text());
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

bool KORPSTypes::HasView(KORStringRef componentType, const KORIType* type) {
  if (!type) return false;
  if (OwnTypeOf(componentType).Get() == type) return true;
  const KORListVal<KORString> chain =
      KORExtensionDictionary::TypeChain(componentType.Text().c_str());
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
