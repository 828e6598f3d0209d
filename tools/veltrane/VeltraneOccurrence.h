// VeltraneOccurrence: one occurrence of the expanded tree, named by its path: the ids of
// the instances from the root down, joined by '/' ("axle.front/wheel.left"). Parses and
// checks a path through the adapters (each instance's father must be the reference that
// the instance before it instantiates, the first one's the root), and composes its
// absolute placement from the instances' positions. Stateless.
#pragma once

#include <string>
#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORMathTransformation.h"
#include "VeltraneProductGraph.h"

class VeltraneWorkspace;

class VeltraneOccurrence {
 public:
  using Instances = std::vector<KORBaseUnknown_var>;

  // The instances that path names, the root's child first. Throws VeltraneError (bad
  // input) when an id is unknown or the path is no occurrence below the root.
  static Instances Resolve(const VeltraneWorkspace& workspace, const std::string& path);
  // The path of instances as text.
  static std::string Text(const VeltraneProductGraph::Path& path);
  // The placement of the occurrence in the root: the positions of its instances composed
  // from the root down. Throws VeltraneError (failure) when an adapter refuses one.
  static KORMathTransformation Absolute(const Instances& instances);
  static KORMathTransformation Absolute(const VeltraneProductGraph::Path& path);
};
