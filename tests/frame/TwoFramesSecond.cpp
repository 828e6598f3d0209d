// The other of two sources of a module that each carry the module frame, which a module has
// once: the loader refuses it before running either install function.
#include "KORComponent.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"

namespace {
void InstallSecond() {
  KORExtensionDictionary::DeclareType("FrameTestSecondFramePart", KORPLMCoreTypes::kReference);
}
}  // namespace

KOR_MODULE_FRAME(InstallSecond);
