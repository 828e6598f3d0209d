// A module with the host's frame, linked by add_library() alone, without what
// veltrane_add_module() adds (on ELF the placement of its registration table, with mingw
// the end of automatic exports), so that a test sees the frame check refuse it.
#include "KORComponent.h"
#include "KORModuleFrame.h"
#include "KORUnicodeString.h"

namespace {
// A host string released on the way out of a host call, as in every module: the
// unwinding brings the static runtime's unwinder into the module.
void InstallNothing() {
  const KORString type("UnplacedFramePart");
  KORExtensionDictionary::DeclareType(type.CastToCharPtr(), "PLMCoreReference");
}
}  // namespace

KOR_MODULE_FRAME(InstallNothing);
