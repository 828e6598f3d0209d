// The host's base component types of the physical product structure. A module declares
// each of its component types under the base type of its kind, and the host's own
// services (client core, navigator, products, movable, knowledgeware instance,
// properties) answer on every component of a type below them:
//
//   KORExtensionDictionary::DeclareType("MyPart", KORPLMCoreTypes::kReference);
#pragma once

namespace KORPLMCoreTypes {
constexpr const char* kReference = "PLMCoreReference";
constexpr const char* kInstance = "PLMCoreInstance";
constexpr const char* kRepReference = "PLMCoreRepReference";
constexpr const char* kRepInstance = "PLMCoreRepInstance";
}  // namespace KORPLMCoreTypes
