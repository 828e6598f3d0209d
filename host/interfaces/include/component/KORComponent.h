// Components: base objects of a named type that carry extensions.
//
// The extension dictionary says which extension implements which interface for which
// component type; types form a chain of parents, and a component answers for every
// interface installed on its type or one of its ancestors, as the dictionary stands at
// the query. An extension is created on the first query for one of its interfaces and
// lives as long as the component. All the objects of a component share one reference
// count. Once a component has made an extension, a query that it answers takes no lock
// and allocates nothing.
//
//   KORExtensionDictionary::DeclareType("MyPart", "PLMCoreReference");
//   KORExtensionDictionary::Install("MyPart", IID_KORIPrdObject, &MyPrdObject::Create);
//   KORComponent* part = KORComponent::Create("MyPart");   // one reference
#pragma once

#include "KORBaseUnknown.h"
#include "KORListVal.h"
#include "KORUnicodeString.h"

// Creates one extension object, not yet attached to a component.
typedef KORBaseUnknown* (*KORExtensionFactory)();

// A new extension of class T, for KORExtensionDictionary::Install.
template <class T>
KORBaseUnknown* KORCreateExtension() {
  return new T();
}

// The extension dictionary: the component types with their parents, and which extension
// class answers which interface on a type and the types below it.
class KOR_HOST_API KORExtensionDictionary {
 public:
  // Declares type with its parent ("" or null for none). Declaring again changes the
  // parent.
  static void DeclareType(const char* type, const char* parentType);
  static bool IsDeclared(const char* type);
  // Non-zero when type is base or descends from it.
  static bool IsKindOf(const char* type, const char* base);
  // The chain from type up to its root, type first.
  static KORListVal<KORString> TypeChain(const char* type);
  // Installs factory for iid on type; replaces an earlier installation of the pair.
  static void Install(const char* type, const IID& iid, KORExtensionFactory factory);
  static void Uninstall(const char* type, const IID& iid);
  // The factory for iid on type or its nearest ancestor that has one, or null.
  static KORExtensionFactory Find(const char* type, const IID& iid);
  // Every interface a component of type answers for, through any extension.
  static KORListVal<IID> InterfacesOf(const char* type);
};

// A component: the base object of a named type, whose extensions answer the interfaces
// that the dictionary gives its type.
class KOR_HOST_API KORComponent : public KORBaseUnknown {
 public:
  // A new component of type, with one reference owned by the caller.
  static KORComponent* Create(const char* type);

  const KORString& TypeName() const noexcept;
  unsigned long RefCount() const noexcept;

  // Makes the component stop answering for iid, as if it had no such extension, or
  // answer again. For tests.
  void RemoveInterface(const IID& iid);
  void RestoreInterface(const IID& iid);

  // The interfaces this component answers for now.
  KORListVal<IID> Interfaces() const;

 protected:
  explicit KORComponent(const char* type);
  ~KORComponent() override;

 private:
  friend class KORComponentCore;  // deletes the component with its last reference
  // The component's state (its type and extensions, internal to the host), kept in the
  // component so that a component is one block of memory.
  alignas(void*) unsigned char _state[8 * sizeof(void*)];
};

// A live object of the process: a component's base object or a standalone object.
struct KORLiveObject {
  const KORBaseUnknown* object;
  unsigned long references;
  KORString type;  // the component type, or the class name of a standalone object
  bool component;
};

// The live objects of the process with their reference counts, for tests that check that
// an operation released what it obtained.
class KOR_HOST_API KORObjectRegistry {
 public:
  // Every live component and standalone object with its reference count.
  static KORListVal<KORLiveObject> Snapshot();
};
