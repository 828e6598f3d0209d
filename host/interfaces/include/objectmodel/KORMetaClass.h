// Meta-classes, the interface dictionary and the object-model guard.
//
// A meta-class describes one class of the object model: its name, its class
// identifier (an interface's identifier is its IID), its parent and where it comes
// from. Meta-classes live for the whole process and are created once per name.
#pragma once

#include <cstddef>

#include "KORTypes.h"

class IUnknown;
class KORBaseUnknown;

// The kind of a class, as recorded in its meta-class.
enum ENUMTypeOfClass {
  TypeOfClass_Interface = 0,
  TypeOfClass_Implementation = 1,
  TypeOfClass_DataExtension = 2,
  TypeOfClass_CodeExtension = 3,
};

// A class's meta-class: its name, identifier, kind and base, by which the object model
// tells whether one class is a kind of another.
class KOR_HOST_API KORMetaClass {
 public:
  KORMetaClass(const char* name, const IID& classId, ENUMTypeOfClass kind, KORMetaClass* parent,
               const char* lateType, const char* framework, std::size_t size);
  KORMetaClass(const KORMetaClass&) = delete;
  KORMetaClass& operator=(const KORMetaClass&) = delete;

  const char* IsA() const noexcept { return _name; }
  const IID& GetClassId() const noexcept { return _classId; }
  ENUMTypeOfClass GetTypeOfClass() const noexcept { return _kind; }
  KORMetaClass* GetParent() const noexcept { return _parent; }
  const char* GetLateType() const noexcept { return _lateType; }
  const char* GetFramework() const noexcept { return _framework; }
  std::size_t GetObjectSize() const noexcept { return _size; }

  // Non-zero when this class or one of its ancestors has the given name.
  int IsAKindOf(const char* name) const;
  // Non-zero when this class or one of its ancestors has the given class identifier.
  int IsAKindOf(const IID& classId) const;

 private:
  const char* _name;
  IID _classId;
  ENUMTypeOfClass _kind;
  KORMetaClass* _parent;
  const char* _lateType;
  const char* _framework;
  std::size_t _size;
};

// The creation function that the interface dictionary records for an implementation.
typedef IUnknown* (*KORCreateBOAFunction)(KORBaseUnknown* first, KORBaseUnknown* second);
typedef KORBaseUnknown* (*KORCreateItselfFunction)();

namespace vrk {
namespace internal {

// The meta-class of the named class, created on the first request for that name; the
// strings must live as long as the process (they are literals in practice).
KOR_HOST_API KORMetaClass* fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass kind,
                                                  KORMetaClass* parent, const char* lateType,
                                                  const char* framework, std::size_t objectSize);

// The object-model guard: one process-wide recursive lock, held from construction to
// destruction.
class KOR_HOST_API om_guard {
 public:
  om_guard();
  ~om_guard();
  om_guard(const om_guard&) = delete;
  om_guard& operator=(const om_guard&) = delete;
};

}  // namespace internal
}  // namespace vrk

// The interface dictionary: which implementation class provides which interface, and
// the function that creates it.
class KOR_HOST_API KORFillDictionary {
 public:
  // Records (implementation, interface) -> creation function. Returns false when the
  // pair is already recorded (the first entry stays) or an argument is null.
  static bool Register(KORMetaClass* implementation, KORMetaClass* interfaceClass,
                       KORCreateBOAFunction create, KORCreateBOAFunction second, int mode);
  // The creation function recorded for the pair, or null.
  static KORCreateBOAFunction Find(const char* implementation, const IID& interfaceId);
};

// Creates an object through createItself and returns it queried for iid, as the
// interface dictionary's creation functions do. Null when createItself gives nothing
// or the object does not support iid. first and second are passed by the host's
// caller and are not used by this host.
KOR_HOST_API IUnknown* ToCreateBOA(KORBaseUnknown* first, KORBaseUnknown* second,
                                   KORMetaClass* meta, const IID& iid,
                                   KORCreateItselfFunction createItself);
