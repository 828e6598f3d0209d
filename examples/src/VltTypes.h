// The names of the example module's component types.
#pragma once

namespace VltTypes {
constexpr const char* kProduct = "VltProduct";
constexpr const char* kProductInstance = "VltProductInstance";
constexpr const char* kRepresentation = "VltRepresentation";
constexpr const char* kRepresentationInstance = "VltRepresentationInstance";
}  // namespace VltTypes
