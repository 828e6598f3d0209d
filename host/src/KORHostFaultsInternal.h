// Hooks of the host's own sources into the fault and trace state.
#pragma once

namespace KORHostFaults {
namespace Internal {
// Counts a meta-class request and waits the delay a test asked for.
void MetaObjectRequested(const char* className);
}  // namespace Internal
}  // namespace KORHostFaults
