// VeltraneOccurrence: one occurrence of the expanded tree, named by its path: the ids of
// the instances from the root down, joined by '/' ("axle.front/wheel.left"). Inside a
// step an id's '/' and '\' are written \/ and \\, and its control characters escaped as
// in all text output (\n, \x1B, \u0085), so that every path names one occurrence and a
// path copied from the output reads back. Parses and checks a path through the adapters (each
// instance's father must be the reference that the instance before it instantiates, the first one's
// the root), and composes its absolute placement from the instances' positions. Stateless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORMathTransformation.h"
#include "VeltraneProductGraph.h"

class VeltraneWorkspace;

class VeltraneOccurrence {
 public:
  using Instances = std::vector<KORBaseUnknown_var>;

  // The ids of the steps of path, their escapes read back. Throws VeltraneError (bad
  // input) for an empty step, an escape that is none and a backslash that ends path.
  static std::vector<std::string> Ids(const std::string& path);
  // The instances that the path of ids names, the root's child first. Throws VeltraneError
  // (bad input) when an id is unknown or the path is no occurrence below the root.
  static Instances Resolve(const VeltraneWorkspace& workspace, const std::vector<std::string>& ids);
  // One id as a step of a path, and the bytes it takes in one with the '/' before it.
  static std::string Step(const std::string& id);
  static std::uint64_t StepBytes(const std::string& id) { return Step(id).size() + 1; }
  // The path of ids, or of instances, as text: their steps joined by '/'.
  static std::string Text(const std::vector<std::string>& ids);
  static std::string Text(const VeltraneProductGraph::Path& path);
  // The placement of the occurrence in the root: the positions of its instances composed
  // from the root down. Throws VeltraneError (failure) when an adapter refuses one.
  static KORMathTransformation Absolute(const Instances& instances);
  static KORMathTransformation Absolute(const VeltraneProductGraph::Path& path);
};
