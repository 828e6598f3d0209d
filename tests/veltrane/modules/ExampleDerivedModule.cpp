// A module whose part type derives from the example module's product: it loads only once
// the example is loaded, which a document that names it alone does not ask for.
#include "KORComponent.h"
#include "KORModuleFrame.h"

namespace {
void Install() { KORExtensionDictionary::DeclareType("DrvPart", "VltProduct"); }
}  // namespace

KOR_MODULE_FRAME(Install);
