// Definitions behind KOR_DECLARE_INTERFACE, for the host's own sources.
#pragma once

#include "KORInterface.h"
#include "KORMetaClass.h"

// The meta-class of an interface, whose class identifier is the interface's IID.
KORMetaClass* KORRegisterInterfaceMeta(const char* name, const IID& iid, KORMetaClass* parent);

// Defines IID_<Name> (the host's interface identifiers differ in their first 32 bits)
// and the members that KOR_DECLARE_INTERFACE declares.
#define KOR_IMPLEMENT_INTERFACE(Name, Parent, Number)                                            \
  const IID IID_##Name = {                                                                       \
      0x4B4F5200u + (Number), 0x5648, 0x4F53, {0x9A, 0x11, 0x56, 0x65, 0x6C, 0x74, 0x72, 0x61}}; \
  KORMetaClass* Name::MetaObject() {                                                             \
    static KORMetaClass* const meta =                                                            \
        KORRegisterInterfaceMeta(#Name, IID_##Name, Parent::MetaObject());                       \
    return meta;                                                                                 \
  }                                                                                              \
  KORMetaClass* Name::GetMetaObject() const { return MetaObject(); }                             \
  const char* Name::IsA() const { return #Name; }                                                \
  int Name::IsAKindOf(const char* className) const {                                             \
    return className && MetaObject()->IsAKindOf(className);                                      \
  }                                                                                              \
  Name::Name() = default;                                                                        \
  Name::~Name() = default
