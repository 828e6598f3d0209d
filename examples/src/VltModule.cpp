// The example module's frame: the host's frame around VltInstallExample, which
// declares the module's types and installs its extensions when the host loads the
// module through KOROMModuleLoader. A host needs nothing else from it.
#include "KORModuleFrame.h"
#include "VeltraneExample.h"

KOR_MODULE_FRAME(VltInstallExample);
