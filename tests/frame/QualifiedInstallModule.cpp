// A module whose install function is named with its namespace: the frame takes the name
// as written, and loading the module runs the function (it declares one type).
#include "KORComponent.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"

namespace frametest {
void Install() {
  KORExtensionDictionary::DeclareType("FrameTestQualifiedPart", KORPLMCoreTypes::kReference);
}
}  // namespace frametest

KOR_MODULE_FRAME(frametest::Install);
