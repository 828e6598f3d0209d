// KORModuleFrame.h: the frame that makes a shared library a module of the host, in one
// line of one of its sources:
//
//   void InstallMyModule() { /* declare types, install extensions, register ... */ }
//   KOR_MODULE_FRAME(InstallMyModule);   // or a qualified name: mymodule::Install
//
// The frame is the module's registration table, the module object built from it when
// the library is loaded, and the registration function that the table names. When the
// host loads the module (KOROMModuleLoader::Load), it walks the table and calls the
// registration function, which runs the install function and hands back the
// module object's address. Use it once per module, at namespace scope, after the install
// function (a function without arguments or result) is declared.
//
// Beside the table, the frame writes the module's stamp (KOROMModuleStamp: the host's
// version and the C++ ABI it was built for) into the read-only section "vrkabi", which
// the loader reads from the file before loading it.
//
// The table is one 24-byte array in the read-only section "vrkom": a null start marker,
// the registration function's address, a null end marker, in one array so that nothing
// can reorder them. The directive that puts it there is the toolchain's own (below). On
// ELF the module is linked with the linker-script fragment vrkom.ld, which places the
// section in the RELRO segment: the dynamic loader relocates the function's address in
// it, then makes it read-only. veltrane_add_module() links modules that way.
#pragma once

#include <new>

#include "KOROMModule.h"

// GCC and Clang (ELF and mingw) take the section attribute, with `used` so that the
// linker keeps the array that nothing references. For PE, mingw's GCC declares the
// section of a const object read-only ("dr") although the entry needs a base
// relocation: the Windows loader applies base relocations to read-only sections as well.
// MSVC and clang-cl declare the section read-only with the pragma and allocate the array
// in it.
#if defined(_MSC_VER)
#pragma section("vrkom", read)
#pragma section("vrkabi", read)
#define KOR_MODULE_REGISTRATION_SECTION __declspec(allocate("vrkom"))
#define KOR_MODULE_STAMP_SECTION __declspec(allocate("vrkabi"))
#else
#define KOR_MODULE_REGISTRATION_SECTION __attribute__((section("vrkom"), used))
#define KOR_MODULE_STAMP_SECTION __attribute__((section("vrkabi"), used))
#endif

// The array is aligned to its entries only (8 bytes): at the 16 bytes that GCC gives
// larger arrays by default, the PE assembler would pad the section to 32 bytes.
//
// The registration function is a template on the install function's address, so that
// the install function may be named as the caller reaches it (InstallMyModule,
// mymodule::Install) and its name still shows in the registration function's symbol.
//
// The module object lives in static storage constructed by placement, so that no
// exit-time destructor is registered for it: it lasts until the library is unloaded.
#define KOR_MODULE_FRAME(InstallFunction)                                        \
  namespace {                                                                    \
  template <void (*Install)()>                                                   \
  KOROMModule* KORModuleRegistration();                                          \
  alignas(KOROMRegistrationFunction) KOR_MODULE_REGISTRATION_SECTION const       \
      KOROMRegistrationFunction kor_moduleRegistrationTable[3] = {               \
          nullptr, &KORModuleRegistration<&InstallFunction>, nullptr};           \
  const KOROMModuleInfo kor_moduleInfo = {&kor_moduleRegistrationTable[0],       \
                                          &kor_moduleRegistrationTable[2]};      \
  alignas(8) KOR_MODULE_STAMP_SECTION const KOROMModuleStamp kor_moduleStamp = { \
      {'K', 'O', 'R', 'S', 'T', 'A', 'M', 'P'},                                  \
      KOR_HOST_VERSION_MAJOR,                                                    \
      KOR_HOST_VERSION_MINOR,                                                    \
      KOR_HOST_CXX_ABI};                                                         \
  alignas(KOROMModule) unsigned char kor_moduleStorage[sizeof(KOROMModule)];     \
  KOROMModule* const kor_module =                                                \
      new (kor_moduleStorage) KOROMModule(kor_moduleInfo, kor_moduleStamp);      \
  template <void (*Install)()>                                                   \
  KOROMModule* KORModuleRegistration() {                                         \
    Install();                                                                   \
    return kor_module;                                                           \
  }                                                                              \
  }                                                                              \
  static_assert(true, "KOR_MODULE_FRAME takes a semicolon")
