// The module's frame and what its registration does: declare the module's types under
// the host's base types and install the derived adapters as their extensions. The host
// keeps the addresses of the module's factories for as long as the process lives, and
// its loader never unloads a module; on Windows the registration also pins the DLL, so
// that a FreeLibrary by anyone else leaves it mapped (the platform's <windows.h> and the
// host's headers share this source).
#if defined(_WIN32)
#include <windows.h>
#endif

#include "CnsPartInstanceObject.h"
#include "CnsPartObject.h"
#include "ConsumerParts.h"
#include "KORComponent.h"
#include "KORIPrdObject.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"

namespace {

#if defined(_WIN32)
const char kInThisModule = 0;

void KeepLoaded() {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     &kInThisModule, &self);
}
#else
void KeepLoaded() {}
#endif

void InstallConsumerParts() {
  KeepLoaded();
  KORExtensionDictionary::DeclareType(ConsumerParts::kPart, KORPLMCoreTypes::kReference);
  KORExtensionDictionary::DeclareType(ConsumerParts::kPartInstance, KORPLMCoreTypes::kInstance);
  KORExtensionDictionary::Install(ConsumerParts::kPart, IID_KORIPrdObject,
                                  &KORCreateExtension<CnsPartObject>);
  KORExtensionDictionary::Install(ConsumerParts::kPartInstance, IID_KORIPrdObject,
                                  &KORCreateExtension<CnsPartInstanceObject>);
}

}  // namespace

KOR_MODULE_FRAME(InstallConsumerParts);
