#include "KORAttributeDictionary.h"

#include <map>
#include <mutex>

#include "KORComponent.h"

namespace {

struct Schemas {
  std::mutex mutex;
  std::map<std::string, std::vector<KORAttributeDecl>> byType;
};

Schemas& TheSchemas() {
  static Schemas* const schemas = new Schemas;  // kept for the process
  return *schemas;
}

}  // namespace

void KORAttributeDictionary::Declare(const std::string& componentType,
                                     const KORAttributeDecl& attribute) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<KORAttributeDecl>& declared = s.byType[componentType];
  for (KORAttributeDecl& d : declared)
    if (d.name == attribute.name) {
      d = attribute;
      return;
    }
  declared.push_back(attribute);
}

void KORAttributeDictionary::Clear(const std::string& componentType) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.byType.erase(componentType);
}

std::vector<KORAttributeDecl> KORAttributeDictionary::Of(const std::string& componentType) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.byType.find(componentType);
  return it == s.byType.end() ? std::vector<KORAttributeDecl>() : it->second;
}

bool KORAttributeDictionary::IsReadOnly(const std::string& componentType, const std::string& name) {
  for (const std::string& type : KORExtensionDictionary::TypeChain(componentType.c_str()))
    for (const KORAttributeDecl& d : Of(type))
      if (d.name == name && !d.writable) return true;
  return false;
}
