// ConsumerParts: a module of the host that defines parts, references and their
// instances, with the adapters of VeltraneAdapt derived and installed on them. Its
// types, each under the host's base type of its kind:
//   ConsumerParts::kPart          a reference (KORPLMCoreTypes::kReference)
//   ConsumerParts::kPartInstance  an instance of a part (KORPLMCoreTypes::kInstance)
// Header only: a program that loads the module through the host's loader names its
// types without linking it.
#pragma once

namespace ConsumerParts {
constexpr const char* kPart = "CnsPart";
constexpr const char* kPartInstance = "CnsPartInstance";
}  // namespace ConsumerParts
