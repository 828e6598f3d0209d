/*
 * Turns an occurrence path into the list of instances it names, writes such a path back as text,
 * and multiplies instance positions into one placement. Resolve checks each step against the one
 * before it, so the list it returns is an unbroken chain from the root. Absolute relies on that
 * chain, because it multiplies whatever it is given without checking how the instances connect. A
 * fault in the path is thrown as bad input, a reference or position that cannot be had as a
 * failure.
 */
#include "VeltraneOccurrence.h"

#include "KORPSObject.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"
#include "VeltraneWorkspace.h"

namespace {

[[noreturn]] void Bad(const std::string& what) {
  throw VeltraneError(VeltraneError::kBadInput, what);
}

// Turns a refused position into an exception, so that both forms of Absolute can multiply without
// looking at codes.
KORMathTransformation Position(KORBaseUnknown* instance) {
  KORMathTransformation position;
  const HRESULT code = VeltraneNavigator::Position(instance, position);
  if (FAILED(code))
    throw VeltraneError(VeltraneError::kFailure,
                        VeltraneFormat::Quoted(VeltraneFormat::Id(instance)) +
                            ": GetPosition answered " + VeltraneFormat::Code(code));
  return position;
}

// An occurrence path of instance from the root, for a message; empty when it has none.
std::string SomePath(const VeltraneWorkspace& workspace, const std::string& instance) {
  // Each call builds a whole product graph, a cost that Resolve pays only once it already has an
  // error to report.
  const VeltraneProductGraph graph(workspace.Root());
  std::string found;
  graph.FindMatches([&](const VeltraneProductGraph::Child& child) { return child.id == instance; },
                    [&](const VeltraneProductGraph::Path& path) {
                      found = VeltraneOccurrence::Text(path);
                      // Returning false ends the walk at the first path found; one example is
                      // enough for the message.
                      return false;
                    });
  return found;
}

}  // namespace

VeltraneOccurrence::Instances VeltraneOccurrence::Resolve(const VeltraneWorkspace& workspace,
                                                          const std::string& path) {
  Instances instances;
  // Holds the id of the reference that the next step must lie under. In "axle.front/wheel.left" it
  // is the root's id for the first step, then the id of what axle.front instantiates for the
  // second.
  std::string father = workspace.RootId();
  std::string::size_type begin = 0;
  // The comparison includes the end of the text, so that an empty path and a trailing '/' both
  // yield an empty step and are refused. For "a/" the second round starts at 2, equal to the size,
  // and finds an empty id; for "a" begin becomes 2, past the size of 1, and the loop ends.
  while (begin <= path.size()) {
    std::string::size_type end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    const std::string id = path.substr(begin, end - begin);
    if (id.empty())
      Bad("the occurrence path " + VeltraneFormat::Quoted(path) + " has an empty step");
    KORBaseUnknown* object = workspace.Find(id);
    // Only instances make the steps of a path: references and representations do not.
    const KORPSObject* psObject = KORPSObject::Of(object);
    if (!psObject || psObject->Kind() != KORPSKind::Instance)
      Bad(VeltraneFormat::Quoted(id) + " is no instance: an occurrence path names instances");
    const VeltraneAnswer reference = VeltraneNavigator::Reference(object);
    if (FAILED(reference.code) || !reference.object)
      throw VeltraneError(VeltraneError::kFailure, VeltraneFormat::Quoted(id) +
                                                       ": GetReferenceObject answered " +
                                                       VeltraneFormat::Code(reference.code));
    const VeltraneAnswer parent = VeltraneNavigator::Father(object);
    if (FAILED(parent.code) || VeltraneFormat::Id(parent.object) != father) {
      std::string what =
          VeltraneFormat::Quoted(id) + " is no instance of " + VeltraneFormat::Quoted(father);
      // With no step accepted yet, the id may belong to an instance deeper down, so the message
      // shows a full path to it if there is one.
      if (instances.empty()) {
        const std::string example = SomePath(workspace, id);
        what += ", the root";
        if (!example.empty())
          what += "; its occurrences have paths such as " + VeltraneFormat::Quoted(example);
      } else {
        what += ", which " + VeltraneFormat::Quoted(VeltraneFormat::Id(instances.back())) +
                " instantiates";
      }
      Bad(what);
    }
    instances.emplace_back(object);
    father = VeltraneFormat::Id(reference.object);
    begin = end + 1;
  }
  return instances;
}

std::string VeltraneOccurrence::Text(const VeltraneProductGraph::Path& path) {
  std::string text;
  for (const VeltraneProductGraph::Child* child : path) {
    if (!text.empty()) text += '/';
    text += child->id;
  }
  return text;
}

KORMathTransformation VeltraneOccurrence::Absolute(const Instances& instances) {
  KORMathTransformation absolute;
  // The order of the factors matters: for a path a/b the product is the position of a times that
  // of b. An empty list gives the default-constructed transformation.
  for (const KORBaseUnknown_var& instance : instances) absolute = absolute * Position(instance);
  return absolute;
}

// The path points to children inside a VeltraneProductGraph, so that graph must still exist when
// this runs.
KORMathTransformation VeltraneOccurrence::Absolute(const VeltraneProductGraph::Path& path) {
  KORMathTransformation absolute;
  for (const VeltraneProductGraph::Child* child : path)
    absolute = absolute * Position(child->instance);
  return absolute;
}
