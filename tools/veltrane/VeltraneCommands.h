// The commands of veltrane, one source each. Each writes its answer to out, as text or
// (json) as one JSON document, and throws VeltraneError when it cannot answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class VeltraneWorkspace;

// The most occurrences that tree and find write, and show lists, unless asked for all.
constexpr std::uint64_t kVeltraneOccurrenceBound = 1000000;
// The most bytes that tree and find write, and that show's occurrence paths take, unless
// asked for all: 1 GiB.
constexpr std::uint64_t kVeltraneByteBound = std::uint64_t{1} << 30;

struct VeltraneTreeOptions {
  // Where the tree starts: none for the root, a reference's id, or an occurrence path
  // ("axle.front/wheel.left"); an empty one is bad input.
  std::optional<std::string> from;
  // How many levels of instances below the start (npos: all).
  std::size_t depth = static_cast<std::size_t>(-1);
  // Past kVeltraneOccurrenceBound occurrences and bytes too.
  bool all = false;
  // The most bytes written unless all (a smaller one in tests).
  std::uint64_t bytes = kVeltraneByteBound;
};

struct VeltraneFindOptions {
  // A glob matched against the id and the name of each instance and of its reference;
  // empty matches all.
  std::string pattern;
  // NAME=VALUE conditions, VALUE a glob over the attribute's value as text, met by the
  // instance or its reference; all must hold.
  std::vector<std::string> attributes;
  bool all = false;
  // The most bytes written unless all (a smaller one in tests).
  std::uint64_t bytes = kVeltraneByteBound;
};

struct VeltraneSetOptions {
  // "boolean", "integer", "real", "string", or empty for the kind the attribute has.
  std::string kind;
  // Allow an attribute that the object's schema does not declare and it does not hold.
  bool create = false;
  // Allow --kind to change the kind of an attribute.
  bool force = false;
};

// The expanded occurrence tree, with absolute placements.
void VeltraneTree(const VeltraneWorkspace& workspace, const VeltraneTreeOptions& options, bool json,
                  std::ostream& out);
// The distinct references below the root, with their instance and occurrence counts.
void VeltraneRefs(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// The first instances below the root.
void VeltraneInstances(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// Counts of the structure, from its reference graph.
void VeltraneStat(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// The occurrence paths of the instances that match.
void VeltraneFind(const VeltraneWorkspace& workspace, const VeltraneFindOptions& options, bool json,
                  std::ostream& out);
// Every navigation answer for one object (all: every occurrence of an instance, past the
// bounds too; byteBound smaller in tests).
void VeltraneShow(const VeltraneWorkspace& workspace, const std::string& id, bool all, bool json,
                  std::ostream& out, std::uint64_t byteBound = kVeltraneByteBound);
// show's JSON answer about each of ids in turn, handed to answer: the same answers, but
// that an instance's occurrences are counted and not listed ("listed": false).
void VeltraneShowEach(const VeltraneWorkspace& workspace, const std::vector<std::string>& ids,
                      const std::function<void(const std::string& json)>& answer);
// The reference graph in Graphviz DOT (or JSON).
void VeltraneGraph(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// Writes one attribute and saves to output. An attribute that the object neither holds
// nor declares is refused unless options.create, a change of kind unless options.force.
void VeltraneSet(VeltraneWorkspace& workspace, const std::string& id, const std::string& attribute,
                 const std::string& value, const VeltraneSetOptions& options,
                 const std::string& output);
// The host's questions put to the loaded modules' adapters: on the structure opened, or
// when none is, on a small structure of each of the types that the modules declare. Writes
// one line per finding and a summary (or JSON); answers the number of findings.
std::size_t VeltraneCheck(const VeltraneWorkspace& workspace, bool json, std::ostream& out);
// Saves the structure as the session holds it to output, atomically.
void VeltraneSave(const VeltraneWorkspace& workspace, const std::string& output);
// The deflection of view's meshes of STEP shapes when none is given: a thousandth of each
// part's size.
constexpr double kVeltraneDeflection = 0.001;
// Writes the structure to output, atomically, as one self-contained HTML page: the
// occurrence tree, each object's answers and the occurrences in 3D (for a geometry file
// that fails, a note on stderr and in the page). deflection: the largest distance
// between a mesh of a STEP shape and its surface, as a fraction of its part's size, above
// 0. VeltraneError (failure) in a veltrane built without view.
void VeltraneView(const VeltraneWorkspace& workspace, const std::string& output,
                  double deflection = kVeltraneDeflection);
