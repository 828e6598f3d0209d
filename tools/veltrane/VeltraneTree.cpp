// tree: a depth-first walk of the expanded tree, kept on an explicit stack so that deep
// structures do not exhaust the call stack. Each occurrence's absolute placement is the
// composition of the positions of the instances on its path, from the root down; the
// representations under an occurrence's reference come first, marked "=".
#include <vector>

#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"
#include "VeltraneWorkspace.h"

namespace {

struct Level {
  VeltraneNavigator::Objects children;
  std::size_t next = 0;
  KORMathTransformation absolute;  // of the reference whose children these are
};

[[noreturn]] void Refused(const KORBaseUnknown* object, const char* operation, HRESULT code) {
  throw VeltraneError(VeltraneError::kFailure, "\"" + VeltraneFormat::Id(object) +
                                                   "\": " + operation + " answered " +
                                                   VeltraneFormat::Code(code));
}

void ChildrenOf(KORBaseUnknown* reference, Level& level) {
  const HRESULT code = VeltraneNavigator::Children(reference, level.children);
  if (FAILED(code)) Refused(reference, "KORIPLMProducts::Iterator", code);
}

// The representations under a reference, as leaves of the occurrence that stands for
// it: their placement is the occurrence's.
void Representations(KORBaseUnknown* reference, const Level& level,
                     const std::vector<std::string>& levelPath, bool json,
                     VeltraneJson& occurrences, std::ostream& out) {
  VeltraneNavigator::Objects reps;
  HRESULT code = VeltraneNavigator::RepInstances(reference, reps);
  if (FAILED(code)) Refused(reference, "GetRepInstancesIterator", code);
  for (const KORBaseUnknown_var& rep : reps) {
    VeltraneAnswer representation = VeltraneNavigator::Reference(rep);
    if (FAILED(representation.code) || !representation.object)
      Refused(rep, "GetReferenceObject", representation.code);
    std::vector<std::string> path = levelPath;
    path.push_back(VeltraneFormat::Id(rep));
    if (json) {
      occurrences.push_back({{"path", path},
                             {"representationInstance", VeltraneFormat::Id(rep)},
                             {"name", VeltraneFormat::Name(rep)},
                             {"representation", VeltraneFormat::Id(representation.object)},
                             {"representationName", VeltraneFormat::Name(representation.object)},
                             {"absolute", VeltraneFormat::PlacementJson(level.absolute)}});
    } else {
      out << std::string(2 * path.size(), ' ') << "= " << VeltraneFormat::Label(rep) << " -> "
          << VeltraneFormat::Label(representation.object) << "\n";
    }
  }
}

}  // namespace

void VeltraneTree(const VeltraneWorkspace& workspace, bool json, std::ostream& out) {
  KORBaseUnknown* root = workspace.Root();
  VeltraneJson occurrences = VeltraneJson::array();
  if (!json) out << VeltraneFormat::Label(root) << "\n";

  // One path for the whole walk, one instance id per level below the root, so that a
  // deep structure costs memory in proportion to its depth.
  std::vector<std::string> path;
  std::vector<Level> stack(1);
  Representations(root, stack.back(), path, json, occurrences, out);
  ChildrenOf(root, stack.back());
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.children.size()) {
      stack.pop_back();
      if (!path.empty()) path.pop_back();
      continue;
    }
    const KORBaseUnknown_var instance = level.children[level.next++];
    VeltraneAnswer reference = VeltraneNavigator::Reference(instance);
    if (FAILED(reference.code) || !reference.object)
      Refused(instance, "GetReferenceObject", reference.code);
    KORMathTransformation position;
    const HRESULT code = VeltraneNavigator::Position(instance, position);
    if (FAILED(code)) Refused(instance, "GetPosition", code);

    Level below;
    below.absolute = level.absolute * position;
    path.push_back(VeltraneFormat::Id(instance));
    if (json) {
      occurrences.push_back({{"path", path},
                             {"instance", VeltraneFormat::Id(instance)},
                             {"name", VeltraneFormat::Name(instance)},
                             {"reference", VeltraneFormat::Id(reference.object)},
                             {"referenceName", VeltraneFormat::Name(reference.object)},
                             {"position", VeltraneFormat::PlacementJson(position)},
                             {"absolute", VeltraneFormat::PlacementJson(below.absolute)}});
    } else {
      out << std::string(2 * path.size(), ' ') << VeltraneFormat::Label(instance) << " -> "
          << VeltraneFormat::Label(reference.object) << " "
          << VeltraneFormat::Placement(below.absolute, workspace.LengthUnit()) << "\n";
    }
    Representations(reference.object, below, path, json, occurrences, out);
    ChildrenOf(reference.object, below);
    stack.push_back(std::move(below));  // level is not used past this point
  }
  if (json) {
    VeltraneJson answer = {
        {"root", {{"id", VeltraneFormat::Id(root)}, {"name", VeltraneFormat::Name(root)}}},
        {"lengthUnit", VeltraneFormat::LengthUnitJson(workspace.LengthUnit())},
        {"occurrences", std::move(occurrences)}};
    out << answer.dump(2) << "\n";
  }
}
