/*
 * Keeps the declared types, their parents and the extension factories installed for them, all in
 * the records of KORTypeTable. Changes are made under the table's lock and reported with
 * ChangedLocked, while lookups find a type's record by name and ask the table built for it.
 * Between Begin and End, type declarations are also noted down in order, for the caller of End.
 */
#include <cstring>
#include <memory>

#include "KORComponent.h"
#include "KORTypeDeclarations.h"
#include "KORTypeTable.h"

namespace {
// What is being recorded, under the dictionary's lock; null when nothing is.
std::unique_ptr<std::vector<std::pair<std::string, std::string>>>& Recorded() {
  static std::unique_ptr<std::vector<std::pair<std::string, std::string>>> recorded;
  return recorded;
}
}  // namespace

void KORTypeDeclarations::Begin() {
  std::unique_lock<std::mutex> lock = KORTypeTable::Lock();
  Recorded() = std::make_unique<std::vector<std::pair<std::string, std::string>>>();
}

std::vector<std::pair<std::string, std::string>> KORTypeDeclarations::End() {
  // Ends the recording as well as returning it: after the reset, further declarations are not
  // noted. Without a Begin the result is empty.
  std::unique_lock<std::mutex> lock = KORTypeTable::Lock();
  std::vector<std::pair<std::string, std::string>> declared;
  if (Recorded()) declared.swap(*Recorded());
  Recorded().reset();
  return declared;
}

// The caller holds the table's lock, as DeclareType does. A null name is noted as an empty one,
// since a std::string cannot be made from null.
void KORTypeDeclarations::RecordLocked(const char* type, const char* parent) {
  if (Recorded()) Recorded()->emplace_back(type ? type : "", parent ? parent : "");
}

void KORExtensionDictionary::DeclareType(const char* type, const char* parentType) {
  std::unique_lock<std::mutex> lock = KORTypeTable::Lock();
  KORTypeRecord* record = KORTypeTable::InternLocked(type);
  record->known = true;
  KORTypeDeclarations::RecordLocked(type, parentType);
  const bool noParent = !parentType || !*parentType;
  // A new declaration replaces the earlier parent; null or "" means none. The parent gets a record
  // but is not marked known: declaring B under A does not by itself make IsDeclared("A") true.
  record->parent = noParent ? nullptr : KORTypeTable::InternLocked(parentType);
  KORTypeTable::ChangedLocked();
}

bool KORExtensionDictionary::IsDeclared(const char* type) {
  const KORTypeRecord* record = KORTypeTable::Find(type);
  std::unique_lock<std::mutex> lock = KORTypeTable::Lock();
  return record && record->known;
}

bool KORExtensionDictionary::IsKindOf(const char* type, const char* base) {
  KORTypeRecord* record = KORTypeTable::Find(type);
  // The order of the tests matters: strlen must not see a null base.
  return record && base && KORTypeTable::Of(record)->IsKindOf(base, std::strlen(base));
}

KORListVal<KORString> KORExtensionDictionary::TypeChain(const char* type) {
  KORListVal<KORString> chain;
  KORTypeRecord* record = KORTypeTable::Find(type);
  if (!record) {
    // A type the dictionary has never heard of is a chain of its own.
    if (type && *type) chain.Append(KORString(type));
    return chain;
  }
  for (const KORTypeRecord* link : KORTypeTable::Of(record)->Chain()) chain.Append(link->name);
  return chain;
}

void KORExtensionDictionary::Install(const char* type, const IID& iid,
                                     KORExtensionFactory factory) {
  std::unique_lock<std::mutex> lock = KORTypeTable::Lock();
  KORTypeRecord* record = KORTypeTable::InternLocked(type);
  // Installing an extension also counts as declaring the type, but leaves its parent as it was.
  record->known = true;
  KORTypeTable::ChangedLocked();
  for (auto& entry : record->installed) {
    if (entry.first == iid) {
      entry.second = factory;
      return;
    }
  }
  record->installed.emplace_back(iid, factory);
}

void KORExtensionDictionary::Uninstall(const char* type, const IID& iid) {
  std::unique_lock<std::mutex> lock = KORTypeTable::Lock();
  KORTypeRecord* record = KORTypeTable::InternLocked(type);
  // Looking the name up may have made a new record; one not known has nothing to uninstall.
  if (!record->known) return;
  auto& installed = record->installed;
  for (auto e = installed.begin(); e != installed.end(); ++e) {
    if (e->first == iid) {
      installed.erase(e);
      KORTypeTable::ChangedLocked();
      // Install keeps one entry per interface, so the first match is the only one, and the erased
      // iterator is not used again. Entries of parent types stay.
      return;
    }
  }
}

KORExtensionFactory KORExtensionDictionary::Find(const char* type, const IID& iid) {
  KORTypeRecord* record = KORTypeTable::Find(type);
  if (!record) return nullptr;
  const KORTypeTable::Answer* answer = KORTypeTable::Of(record)->Find(iid);
  return answer ? answer->factory : nullptr;
}

KORListVal<IID> KORExtensionDictionary::InterfacesOf(const char* type) {
  KORListVal<IID> interfaces;
  if (KORTypeRecord* record = KORTypeTable::Find(type))
    for (const IID& iid : KORTypeTable::Of(record)->Interfaces()) interfaces.Append(iid);
  return interfaces;
}
