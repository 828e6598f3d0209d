// The example module's frame, the same as the adapter library's: a registration table
// in the section "vrkom", the module object built from it when the library is loaded,
// and a registration function that installs the module's types. A host that loads the
// module through KOROMModuleLoader needs nothing else from it.
#include <new>

#include "KOROMModule.h"
#include "VeltraneExample.h"

namespace {

KOROMModule* RegisterVeltraneExample();

// Start marker, the registration function, end marker, in one array so that nothing can
// reorder them. See VeltraneAdaptModule.cpp for why each directive is there; the ELF
// build places the section with the same linker-script fragment.
#if defined(_MSC_VER)
#pragma section("vrkom", read)
#define VLT_REGISTRATION_SECTION __declspec(allocate("vrkom"))
#else
#define VLT_REGISTRATION_SECTION __attribute__((section("vrkom"), used))
#endif

alignas(KOROMRegistrationFunction) VLT_REGISTRATION_SECTION const KOROMRegistrationFunction
    g_registrationTable[3] = {nullptr, &RegisterVeltraneExample, nullptr};

const KOROMModuleInfo g_moduleInfo = {&g_registrationTable[0], &g_registrationTable[2]};

// Placement-constructed, so that no exit-time destructor runs for it.
alignas(KOROMModule) unsigned char g_moduleStorage[sizeof(KOROMModule)];
KOROMModule* const g_module = new (g_moduleStorage) KOROMModule(g_moduleInfo);

KOROMModule* RegisterVeltraneExample() {
  VltInstallExample();
  return g_module;
}

}  // namespace
