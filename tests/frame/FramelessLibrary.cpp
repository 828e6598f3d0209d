// A shared library without the module frame: the loader tells how to make it a module.
#include "KORComponent.h"
#include "KORPLMCoreTypes.h"

void FramelessLibraryInstall() {
  KORExtensionDictionary::DeclareType("FrameTestFramelessPart", KORPLMCoreTypes::kReference);
}
