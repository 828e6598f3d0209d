/*
 * Keeps the attributes declared for each component type in one process-wide map behind a mutex.
 * Declare and Clear change a type's own list and Of copies it out. Inheritance is not stored:
 * IsReadOnly resolves it at lookup by asking Of for each type of the chain.
 */
#include "KORAttributeDictionary.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "KORComponent.h"

namespace {

struct Schemas {
  std::mutex mutex;
  std::map<std::string, std::vector<KORAttributeDecl>> byType;
};

Schemas& TheSchemas() {
  // Never destroyed, so calls made while other statics are torn down at exit still find a valid
  // map and mutex.
  static Schemas* const schemas = new Schemas;  // kept for the process
  return *schemas;
}

// Building a std::string from null is undefined, so null becomes the empty name and shares its
// entry.
std::string Text(const char* text) { return text ? text : ""; }

}  // namespace

void KORAttributeDictionary::Declare(const char* componentType, const KORAttributeDecl& attribute) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::vector<KORAttributeDecl>& declared = s.byType[Text(componentType)];
  for (KORAttributeDecl& d : declared)
    if (d.name == attribute.name) {
      // A repeated name is replaced in its old position, which keeps the order of first
      // declaration.
      d = attribute;
      return;
    }
  declared.push_back(attribute);
}

void KORAttributeDictionary::Clear(const char* componentType) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.byType.erase(Text(componentType));
}

KORListVal<KORAttributeDecl> KORAttributeDictionary::Of(const char* componentType) {
  Schemas& s = TheSchemas();
  std::lock_guard<std::mutex> lock(s.mutex);
  KORListVal<KORAttributeDecl> declared;
  auto it = s.byType.find(Text(componentType));
  if (it != s.byType.end())
    for (const KORAttributeDecl& d : it->second) declared.Append(d);
  return declared;
}

// One read-only declaration anywhere in the chain decides, even if another type declares the name
// writable. Of takes the non-recursive mutex itself, so it must not be held here.
bool KORAttributeDictionary::IsReadOnly(const char* componentType, const char* name) {
  for (const KORString& type : KORExtensionDictionary::TypeChain(componentType))
    for (const KORAttributeDecl& d : Of(type.CastToCharPtr()))
      if (d.name == name && !d.writable) return true;
  return false;
}
