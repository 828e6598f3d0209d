// What every interface class of the host declares: its identifier, its meta-class,
// its name, and its handle type.
//
//   KOR_DECLARE_IID(KORIPrdObject);
//   class KOR_HOST_API KORIPrdObject : public KORBaseUnknown {
//     KOR_DECLARE_INTERFACE(KORIPrdObject)
//    public:
//     ...
//   };
//   KOR_DECLARE_HANDLE(KORIPrdObject);   // KORIPrdObject_var
#pragma once

#include "KORBaseUnknown.h"
#include "KORBaseUnknown_var.h"
#include "KORMetaClass.h"

#define KOR_DECLARE_IID(Name) extern KOR_HOST_API const IID IID_##Name

#define KOR_DECLARE_INTERFACE(Name)                             \
 public:                                                        \
  static KORMetaClass* MetaObject();                            \
  static const IID& ClassId() noexcept { return IID_##Name; }   \
  static const char* InterfaceName() noexcept { return #Name; } \
  KORMetaClass* GetMetaObject() const override;                 \
  const char* IsA() const override;                             \
  int IsAKindOf(const char* className) const override;          \
  Name();                                                       \
  ~Name() override;                                             \
                                                                \
 private:                                                       \
  Name(const Name&) = delete;                                   \
  Name& operator=(const Name&) = delete;                        \
                                                                \
 public:

#define KOR_DECLARE_HANDLE(Name) typedef KORVar<Name> Name##_var

// The IID of KORBaseUnknown itself, equal to CLSID_KORBaseUnknown.
extern KOR_HOST_API const IID IID_KORBaseUnknown;
