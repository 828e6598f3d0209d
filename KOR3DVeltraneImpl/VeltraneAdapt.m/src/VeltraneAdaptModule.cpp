// The module frame: the registration table, the module object built from it at load,
// the registration function and the module marker.
#include <new>

#include "KORMetaClass.h"
#include "KOROMModule.h"
#include "KORPrdRepIteratorImpl.h"
#include "VeltraneAdaptModule.h"

namespace {

KOROMModule* RegisterVeltraneAdapt();

// The registration table: start marker, one registration function, end marker, in one
// array so that nothing can reorder them. It lives in its own read-only section
// "vrkom", where the host looks for it. GCC and Clang (ELF and mingw) take the section
// attribute, with `used` so that the linker keeps the otherwise unreferenced array; on
// ELF the build's linker-script fragment places the section in the RELRO segment, which
// the dynamic loader makes read-only once it has relocated the function's address. For
// PE, mingw's GCC declares the section of a const object read-only ("dr") even though the
// entry needs a base relocation: the Windows loader applies base relocations to
// read-only sections as well. MSVC declares the section read-only and allocates the array
// in it. The array is aligned to its entries only (8 bytes): at the 16 bytes that GCC
// gives larger arrays by default, the PE assembler would pad the section to 32 bytes.
#if defined(_MSC_VER)
#pragma section("vrkom", read)
#define VELTRANE_REGISTRATION_SECTION __declspec(allocate("vrkom"))
#else
#define VELTRANE_REGISTRATION_SECTION __attribute__((section("vrkom"), used))
#endif

alignas(KOROMRegistrationFunction) VELTRANE_REGISTRATION_SECTION const KOROMRegistrationFunction
    g_registrationTable[3] = {nullptr, &RegisterVeltraneAdapt, nullptr};

const KOROMModuleInfo g_moduleInfo = {&g_registrationTable[0], &g_registrationTable[2]};

// The module object lives in static storage constructed by placement, so that no
// exit-time destructor is registered for it: it lasts until the library is unloaded.
alignas(KOROMModule) unsigned char g_moduleStorage[sizeof(KOROMModule)];
KOROMModule* const g_module = new (g_moduleStorage) KOROMModule(g_moduleInfo);

KOROMModule* RegisterVeltraneAdapt() {
  KORMetaClass* interfaceClass = KORIPrdIterator::MetaObject();
  KORMetaClass* implementation = KORPrdRepIteratorImpl::MetaObject();
  // A failed registration is not reported: the host keeps the first entry of a pair.
  (void)KORFillDictionary::Register(implementation, interfaceClass,
                                    &CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl, nullptr, 1);
  return g_module;
}

}  // namespace

int QUENTARO_ZPI2_INTERNAL_VeltraneAdapt() { return 1; }
