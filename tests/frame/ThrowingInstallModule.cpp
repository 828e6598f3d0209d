// A module whose install function throws: the load fails naming the module and what was
// thrown, and the process goes on.
#include <stdexcept>

#include "KORComponent.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"

namespace {
void Install() {
  KORExtensionDictionary::DeclareType("FrameTestThrowingPart", KORPLMCoreTypes::kReference);
  throw std::runtime_error("the licence file is missing");
}
}  // namespace

KOR_MODULE_FRAME(Install);
