// A module with the host's frame, linked without the placement of its registration table
// (as add_library() alone would link it), so that a test sees the frame check refuse it.
#include "KORModuleFrame.h"

namespace {
void InstallNothing() {}
}  // namespace

KOR_MODULE_FRAME(InstallNothing);
