// A module that declares a type under a misspelt parent: the load is refused naming both.
#include "KORComponent.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"

namespace {
void Install() {
  KORExtensionDictionary::DeclareType("FrameTestGoodPart", KORPLMCoreTypes::kReference);
  KORExtensionDictionary::DeclareType("FrameTestChildPart", "FrameTestGoodPart");
  KORExtensionDictionary::DeclareType("FrameTestTypoPart", "PLMCoreRefrence");
}
}  // namespace

KOR_MODULE_FRAME(Install);
