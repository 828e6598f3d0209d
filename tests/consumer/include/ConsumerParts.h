// ConsumerParts: a module of the host that defines parts, their instances and the shapes
// that represent them, with the adapters of VeltraneAdapt derived and installed on them.
// Its types, each under the host's base type of its kind:
//   ConsumerParts::kPart           a part, a reference (KORPLMCoreTypes::kReference)
//   ConsumerParts::kPartInstance   an instance of a part (KORPLMCoreTypes::kInstance)
//   ConsumerParts::kShape          a shape, a representation reference
//                                  (KORPLMCoreTypes::kRepReference)
//   ConsumerParts::kShapeInstance  a shape's instance in a part
//                                  (KORPLMCoreTypes::kRepInstance)
// Header only: a program that loads the module through the host's loader names its
// types without linking it.
#pragma once

namespace ConsumerParts {
constexpr const char* kPart = "CnsPart";
constexpr const char* kPartInstance = "CnsPartInstance";
constexpr const char* kShape = "CnsShape";
constexpr const char* kShapeInstance = "CnsShapeInstance";
}  // namespace ConsumerParts
