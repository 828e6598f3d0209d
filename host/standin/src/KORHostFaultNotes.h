// What the stand-in's services note in the fault plan's records while tracing, beside the
// calls themselves. The stand-in's own (not exported).
#pragma once

namespace KORHostFaults {
// A base type that FindBaseEntity was asked for on a component that is no kind of it.
void NoteMissedBaseType(const char* type);
}  // namespace KORHostFaults
