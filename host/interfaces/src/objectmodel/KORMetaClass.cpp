/*
 * Keeps the run-time class descriptions and the dictionary that maps an implementation and an
 * interface to a creation function. Component classes get one shared description per name from a
 * registry, with an identifier hashed from that name; interfaces bring their own identifier and
 * are built outside the registry. Parent links between descriptions answer the kind-of questions.
 * Register fills the dictionary, Find reads it, and ToCreateBOA turns a new object into the
 * interface asked for.
 */
#include "KORMetaClass.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORBaseUnknown_var.h"
#include "KORComponentCore.h"
#include "KORHostFaultHook.h"
#include "KORInterfaceImpl.h"

KORMetaClass::KORMetaClass(const char* name, const IID& classId, ENUMTypeOfClass kind,
                           KORMetaClass* parent, const char* lateType, const char* framework,
                           std::size_t size)
    : _name(name),
      _classId(classId),
      _kind(kind),
      _parent(parent),
      _lateType(lateType),
      _framework(framework),
      _size(size) {}

// Walks from this class up through its parents, so a class is a kind of itself. Names are compared
// by their text, so two descriptions with the same name count as one class.
int KORMetaClass::IsAKindOf(const char* name) const {
  if (!name) return 0;
  for (const KORMetaClass* meta = this; meta; meta = meta->_parent)
    if (std::strcmp(meta->_name, name) == 0) return 1;
  return 0;
}

int KORMetaClass::IsAKindOf(const IID& classId) const {
  for (const KORMetaClass* meta = this; meta; meta = meta->_parent)
    if (meta->_classId == classId) return 1;
  return 0;
}

namespace {

std::recursive_mutex& ObjectModelMutex() {
  // Recursive, so that a thread already holding an om_guard can ask for a meta-object, which takes
  // another. Allocated and never deleted, so it still works for code that runs while statics are
  // destroyed.
  static std::recursive_mutex* const mutex = new std::recursive_mutex;
  return *mutex;
}

struct MetaRegistry {
  std::mutex mutex;
  // Owns the descriptions. The registry is never deleted and nothing here erases an entry, so the
  // pointers handed out stay valid until the process ends.
  std::map<std::string, std::unique_ptr<KORMetaClass>> byName;
  std::map<std::string, long> requests;
};

MetaRegistry& Metas() {
  static MetaRegistry* const registry = new MetaRegistry;
  return *registry;
}

// A class identifier derived from the class name (FNV-1a over two seeds), so that a
// class keeps its identifier from one run to the next.
IID ClassIdFromName(const char* name) {
  auto fnv = [name](std::uint64_t hash) {
    // The cast to unsigned char keeps bytes above 127 from being sign-extended where char is
    // signed, which would change the identifier between platforms. The multiplication wraps modulo
    // 2^64 by design.
    for (const char* c = name; *c; ++c)
      hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return hash;
  };
  std::uint64_t a = fnv(14695981039346656037ull), b = fnv(0x9E3779B97F4A7C15ull);
  IID id;
  // The first hash fills the three leading fields from its top bits down: 0x1122334455667788 gives
  // 0x11223344, 0x5566 and 0x7788. The second fills Data4, lowest byte first. Changing either
  // order changes the identifier of every class named this way.
  id.Data1 = static_cast<std::uint32_t>(a >> 32);
  id.Data2 = static_cast<std::uint16_t>(a >> 16);
  id.Data3 = static_cast<std::uint16_t>(a);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<std::uint8_t>(b >> (8 * i));
  return id;
}

struct DictionaryEntry {
  std::string implementation;
  IID interfaceId;
  KORCreateBOAFunction create;
  KORCreateBOAFunction second;
  int mode;
};

struct InterfaceDictionary {
  std::mutex mutex;
  std::vector<DictionaryEntry> entries;
};

InterfaceDictionary& Entries() {
  static InterfaceDictionary* const dictionary = new InterfaceDictionary;
  return *dictionary;
}

}  // namespace

vrk::internal::om_guard::om_guard() { ObjectModelMutex().lock(); }
vrk::internal::om_guard::~om_guard() { ObjectModelMutex().unlock(); }

KORMetaClass* vrk::internal::fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass kind,
                                                    KORMetaClass* parent, const char* lateType,
                                                    const char* framework, std::size_t objectSize) {
  if (!className) return nullptr;
  KORHostFaults::Internal::MetaObjectRequested(className);
  KORHostFaults::Enter("fct_RetrieveMetaObject");
  // The object model lock is taken before the registry's own; code that needs both must keep this
  // order or risk a deadlock.
  om_guard guard;
  MetaRegistry& registry = Metas();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto& slot = registry.byName[className];
  // The first request for a name fixes its kind, parent and other details; later requests get that
  // description and their arguments are ignored. If construction throws, the slot stays null and
  // the next request tries again.
  if (!slot) {
    slot.reset(new KORMetaClass(className, ClassIdFromName(className), kind, parent, lateType,
                                framework, objectSize));
  }
  return slot.get();
}

// Each call builds a new description, so callers keep the result in a function-local static, as
// MetaObject does. Recording the name is what lets KORInterfaceNames find the identifier for
// queries by name.
KORMetaClass* KORRegisterInterfaceMeta(const char* name, const IID& iid, KORMetaClass* parent) {
  KORInterfaceNames::Record(name, iid);
  return new KORMetaClass(name, iid, TypeOfClass_Interface, parent, "KORnull", "KORHost", 0);
}

bool KORFillDictionary::Register(KORMetaClass* implementation, KORMetaClass* interfaceClass,
                                 KORCreateBOAFunction create, KORCreateBOAFunction second,
                                 int mode) {
  if (!implementation || !interfaceClass || !create) return false;
  InterfaceDictionary& dictionary = Entries();
  std::lock_guard<std::mutex> lock(dictionary.mutex);
  // The pair of implementation name and interface identifier is unique: a second registration
  // returns false and leaves the first in force. Searching and adding under one lock keeps two
  // threads from both adding the same pair.
  for (const DictionaryEntry& entry : dictionary.entries) {
    if (entry.implementation == implementation->IsA() &&
        entry.interfaceId == interfaceClass->GetClassId())
      return false;
  }
  dictionary.entries.push_back(
      {implementation->IsA(), interfaceClass->GetClassId(), create, second, mode});
  return true;
}

// Matches the exact implementation name without trying its parent classes. Null means that nothing
// was registered for the pair.
KORCreateBOAFunction KORFillDictionary::Find(const char* implementation, const IID& interfaceId) {
  if (!implementation) return nullptr;
  InterfaceDictionary& dictionary = Entries();
  std::lock_guard<std::mutex> lock(dictionary.mutex);
  for (const DictionaryEntry& entry : dictionary.entries)
    if (entry.implementation == implementation && entry.interfaceId == interfaceId)
      return entry.create;
  return nullptr;
}

IUnknown* ToCreateBOA(KORBaseUnknown*, KORBaseUnknown*, KORMetaClass* meta, const IID& iid,
                      KORCreateItselfFunction createItself) {
  if (!meta || !createItself) return nullptr;
  // Takes over the reference the new object was born with. For an object without a core, the query
  // raises the count from 1 to 2 and the release on return leaves 1 for the caller; if the query
  // fails, that release destroys the object.
  KORBaseUnknown_var object(KORAttach, createItself());
  if (!object) return nullptr;
  void* out = nullptr;
  HRESULT hr = object->QueryInterface(iid, &out);
  return SUCCEEDED(hr) ? static_cast<IUnknown*>(static_cast<KORBaseUnknown*>(out)) : nullptr;
}
