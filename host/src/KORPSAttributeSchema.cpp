/*
 * Stores attribute declarations by component type in a process-wide map behind a mutex. Declare,
 * Clear and Of work on one type's own list, while IsReadOnly combines the lists along the type
 * chain.
 */
#include "KORPSAttributeSchema.h"

#include <map>
#include <mutex>

#include "KORComponent.h"

namespace {

struct Schemas {
  std::mutex mutex;
  std::map<std::string, std::vector<KORPSAttributeDecl>> byType;
};

Schemas& TheSchemas() {
  static Schemas* const schemas = new Schemas;  // kept for the process
  return *schemas;
}

}  // namespace

void KORPSAttributeSchema::Declare(const std::string& componentType,
                                   const KORPSAttributeDecl& attribute) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<KORPSAttributeDecl>& declared = s.byType[componentType];
  for (KORPSAttributeDecl& d : declared)
    if (d.name == attribute.name) {
      // Redeclaring a name replaces the whole declaration but keeps its position, so listings stay
      // in order of first declaration.
      d = attribute;
      return;
    }
  declared.push_back(attribute);
}

void KORPSAttributeSchema::Clear(const std::string& componentType) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.byType.erase(componentType);
}

// Returns a copy, so callers can loop over it without the lock while other threads declare. An
// undeclared type gives an empty list, and find adds no entry for it.
std::vector<KORPSAttributeDecl> KORPSAttributeSchema::Of(const std::string& componentType) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.byType.find(componentType);
  return it == s.byType.end() ? std::vector<KORPSAttributeDecl>() : it->second;
}

// A writable declaration on a nearer type does not lift a read-only one further up. A name
// declared nowhere is not read-only.
bool KORPSAttributeSchema::IsReadOnly(const std::string& componentType, const std::string& name) {
  for (const std::string& type : KORExtensionDictionary::TypeChain(componentType.c_str()))
    for (const KORPSAttributeDecl& d : Of(type))
      if (d.name == name && !d.writable) return true;
  return false;
}
