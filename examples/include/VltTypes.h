// The names of the example module's component types, each declared under the host's
// base type of its kind (KORPLMCoreTypes):
//   VltTypes::kProduct                 under the reference base type
//   VltTypes::kProductInstance         under the instance base type
//   VltTypes::kRepresentation          under the representation reference base type
//   VltTypes::kRepresentationInstance  under the representation instance base type
// Header only: a program that reaches the module through the host's loader may name its
// types without linking it.
#pragma once

namespace VltTypes {
constexpr const char* kProduct = "VltProduct";
constexpr const char* kProductInstance = "VltProductInstance";
constexpr const char* kRepresentation = "VltRepresentation";
constexpr const char* kRepresentationInstance = "VltRepresentationInstance";
}  // namespace VltTypes
