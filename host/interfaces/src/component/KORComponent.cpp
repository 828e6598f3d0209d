#include "KORComponent.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KORComponentCore.h"

namespace {

struct TypeEntry {
  std::string parent;
  std::vector<std::pair<IID, KORExtensionFactory>> extensions;
};

struct Dictionary {
  std::mutex mutex;
  std::map<std::string, TypeEntry> types;
};

Dictionary& Dict() {
  static Dictionary* const dictionary = new Dictionary;
  return *dictionary;
}

std::string Text(const char* text) { return text ? text : ""; }

// The chain of type names from type upwards; stops at an unknown type or a loop.
std::vector<std::string> ChainLocked(Dictionary& d, const std::string& type) {
  std::vector<std::string> chain;
  std::string current = type;
  while (!current.empty()) {
    for (const std::string& seen : chain)
      if (seen == current) return chain;
    chain.push_back(current);
    auto it = d.types.find(current);
    if (it == d.types.end()) break;
    current = it->second.parent;
  }
  return chain;
}

}  // namespace

void KORExtensionDictionary::DeclareType(const char* type, const char* parentType) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.types[Text(type)].parent = Text(parentType);
}

bool KORExtensionDictionary::IsDeclared(const char* type) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  return d.types.count(Text(type)) != 0;
}

bool KORExtensionDictionary::IsKindOf(const char* type, const char* base) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  for (const std::string& name : ChainLocked(d, Text(type)))
    if (name == Text(base)) return true;
  return false;
}

KORListVal<KORString> KORExtensionDictionary::TypeChain(const char* type) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  KORListVal<KORString> chain;
  for (const std::string& name : ChainLocked(d, Text(type))) chain.Append(KORString(name));
  return chain;
}

void KORExtensionDictionary::Install(const char* type, const IID& iid, KORExtensionFactory factory) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  auto& extensions = d.types[Text(type)].extensions;
  for (auto& entry : extensions) {
    if (entry.first == iid) {
      entry.second = factory;
      return;
    }
  }
  extensions.emplace_back(iid, factory);
}

void KORExtensionDictionary::Uninstall(const char* type, const IID& iid) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  auto it = d.types.find(Text(type));
  if (it == d.types.end()) return;
  auto& extensions = it->second.extensions;
  for (auto e = extensions.begin(); e != extensions.end(); ++e) {
    if (e->first == iid) {
      extensions.erase(e);
      return;
    }
  }
}

KORExtensionFactory KORExtensionDictionary::Find(const char* type, const IID& iid) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  for (const std::string& name : ChainLocked(d, Text(type))) {
    auto it = d.types.find(name);
    if (it == d.types.end()) continue;
    for (const auto& entry : it->second.extensions)
      if (entry.first == iid) return entry.second;
  }
  return nullptr;
}

KORListVal<IID> KORExtensionDictionary::InterfacesOf(const char* type) {
  Dictionary& d = Dict();
  std::lock_guard<std::mutex> lock(d.mutex);
  KORListVal<IID> result;
  for (const std::string& name : ChainLocked(d, Text(type))) {
    auto it = d.types.find(name);
    if (it == d.types.end()) continue;
    for (const auto& entry : it->second.extensions) {
      bool known = false;
      for (const IID& iid : result) known = known || iid == entry.first;
      if (!known) result.Append(entry.first);
    }
  }
  return result;
}

KORComponent* KORComponent::Create(const char* type) { return new KORComponent(type); }

KORComponent::KORComponent(const char* type) {
  KORComponentCore::Bind(this, new KORComponentCore(this, type));
}

KORComponent::~KORComponent() {
  KORComponentCore* core = KORComponentCore::Of(this);
  KORComponentCore::Bind(this, nullptr);
  delete core;
}

const KORString& KORComponent::TypeName() const noexcept { return KORComponentCore::Of(this)->Type(); }

unsigned long KORComponent::RefCount() const noexcept { return KORComponentCore::Of(this)->RefCount(); }

void KORComponent::RemoveInterface(const IID& iid) { KORComponentCore::Of(this)->Remove(iid); }

void KORComponent::RestoreInterface(const IID& iid) { KORComponentCore::Of(this)->Restore(iid); }

KORListVal<IID> KORComponent::Interfaces() const {
  KORListVal<IID> result;
  for (const IID& iid : KORExtensionDictionary::InterfacesOf(TypeName().CastToCharPtr()))
    if (!KORComponentCore::Of(this)->IsRemoved(iid)) result.Append(iid);
  return result;
}
