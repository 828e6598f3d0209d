// The commands of veltrane, one source each. Each writes its answer to out, as text or
// (json) as one JSON document, and throws VeltraneError when it cannot answer.
#pragma once

#include <ostream>
#include <string>

class VeltraneWorkspace;

// The expanded occurrence tree below the root, with absolute placements.
void VeltraneTree(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// The distinct references below the root, with their instance and occurrence counts.
void VeltraneRefs(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// The first instances below the root.
void VeltraneInstances(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// Every navigation answer for one object.
void VeltraneShow(const VeltraneWorkspace& workspace, const std::string& id, bool json,
                  std::ostream& out);
// The reference graph in Graphviz DOT (or JSON).
void VeltraneGraph(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// Writes one attribute (kind: "boolean", "integer", "real", "string", or empty for the
// kind of its present value, a string when it has none) and saves to output.
void VeltraneSet(VeltraneWorkspace& workspace, const std::string& id, const std::string& attribute,
                 const std::string& value, const std::string& kind, const std::string& output);
// Saves the structure as the session holds it to output, atomically.
void VeltraneSave(const VeltraneWorkspace& workspace, const std::string& output);
