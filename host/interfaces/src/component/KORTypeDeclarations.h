// The types that the dictionary is told of while the loader runs one module's
// registrations, each with the parent it was declared under, so that the loader can
// refuse a module that declares a type below a parent that nobody declares (a typo in
// the parent's name would otherwise load and fail much later, far from its cause).
// The host's own (not exported). Thread-safe.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace KORTypeDeclarations {
// Starts recording the declarations (the loader's lock is held).
void Begin();
// Stops recording; the (type, parent) pairs declared since Begin, in order.
std::vector<std::pair<std::string, std::string>> End();
// Records one declaration, with the dictionary's lock held; nothing when not recording.
void RecordLocked(const char* type, const char* parent);
}  // namespace KORTypeDeclarations
