// view in a veltrane built without it (the Windows builds, or a build without tinygltf,
// zlib or the npm packages of tools/view): the command says so.
#include "VeltraneCommands.h"
#include "VeltraneError.h"

void VeltraneView(const VeltraneWorkspace&, const std::string&, double) {
  throw VeltraneError(VeltraneError::kFailure,
                      "this veltrane was built without view (it needs tinygltf, zlib and the npm "
                      "packages of tools/view: scripts/install-deps.sh installs them)");
}
