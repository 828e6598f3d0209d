#include "VeltraneOccurrence.h"

#include "KORPSObject.h"
#include "PSText.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"
#include "VeltraneWorkspace.h"

namespace {

[[noreturn]] void Bad(const std::string& what) {
  throw VeltraneError(VeltraneError::kBadInput, what);
}

// Text in double quotes for a message, at most an excerpt long, with its whole length
// when cut (as PSText::Quoted does, but with its backslashes as they stand).
std::string InQuotes(const std::string& text) {
  const std::string shown = PSText::Shortened(text, PSText::kExcerpt);
  return "\"" + shown + "\"" +
         (shown.size() == text.size() ? "" : " (" + std::to_string(text.size()) + " bytes)");
}

// A path as a user typed it, for a message: its backslashes as typed.
std::string AsTyped(const std::string& path) { return InQuotes(PSText::Escaped(path)); }

// An occurrence path of instance from the root, in double quotes for a message (a '"' of
// an id escaped too, so that what stands between the quotes reads back); empty when it
// has none.
std::string SomePath(const VeltraneWorkspace& workspace, const std::string& instance) {
  const VeltraneProductGraph graph(workspace.Root());
  std::string found;
  graph.FindMatches([&](const VeltraneProductGraph::Child& child) { return child.id == instance; },
                    [&](const VeltraneProductGraph::Path& path) {
                      for (const VeltraneProductGraph::Child* child : path)
                        found += (found.empty() ? "" : "/") + PSText::Escaped(child->id, "/\"");
                      found = InQuotes(found);
                      return false;
                    });
  return found;
}

}  // namespace

std::vector<std::string> VeltraneOccurrence::Ids(const std::string& path) {
  std::vector<std::string> ids;
  std::string step;  // as written
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') {
      step += path[i];
      // What follows a backslash is escaped, a '/' too.
      if (path[i] == '\\' && i + 1 < path.size()) step += path[++i];
      continue;
    }
    if (step.empty()) Bad("the occurrence path " + AsTyped(path) + " has an empty step");
    std::string id;
    std::size_t bad = 0;
    if (!PSText::Unescape(step, id, bad)) {
      const std::string how =
          " (in a path an id's '\\' is written \\\\ and its '/' \\/; the other escapes are \\n, "
          "\\r, "
          "\\t, \\xHH and \\uHHHH)";
      if (bad + 1 == step.size())
        Bad("the occurrence path " + AsTyped(path) + " ends in a lone backslash" + how);
      const std::size_t length = step[bad + 1] == 'x' ? 4 : step[bad + 1] == 'u' ? 6 : 2;
      Bad("the occurrence path " + AsTyped(path) + " holds " + AsTyped(step.substr(bad, length)) +
          ", which is no escape" + how);
    }
    ids.push_back(std::move(id));
    step.clear();
  }
  return ids;
}

VeltraneOccurrence::Instances VeltraneOccurrence::Resolve(const VeltraneWorkspace& workspace,
                                                          const std::vector<std::string>& ids) {
  Instances instances;
  std::string father = workspace.RootId();
  for (const std::string& id : ids) {
    KORBaseUnknown* object = workspace.Find(id);
    // Only instances make the steps of a path: references and representations do not.
    const KORPSObject* psObject = KORPSObject::Of(object);
    if (!psObject || psObject->Kind() != KORPSKind::Instance)
      Bad(VeltraneFormat::Quoted(id) + " is no instance: an occurrence path names instances");
    const KORBaseUnknown_var reference = VeltraneNavigator::ReferenceOf(object);
    const VeltraneAnswer parent = VeltraneNavigator::Father(object);
    if (FAILED(parent.code) || VeltraneFormat::Id(parent.object) != father) {
      std::string what =
          VeltraneFormat::Quoted(id) + " is no instance of " + VeltraneFormat::Quoted(father);
      if (instances.empty()) {
        const std::string example = SomePath(workspace, id);
        what += ", the root";
        if (!example.empty()) what += "; its occurrences have paths such as " + example;
      } else {
        what += ", which " + VeltraneFormat::Quoted(VeltraneFormat::Id(instances.back())) +
                " instantiates";
      }
      Bad(what);
    }
    instances.emplace_back(object);
    father = VeltraneFormat::Id(reference);
  }
  return instances;
}

std::string VeltraneOccurrence::Step(const std::string& id) { return PSText::Escaped(id, "/"); }

std::string VeltraneOccurrence::Text(const std::vector<std::string>& ids) {
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : "/") + Step(id);
  return text;
}

std::string VeltraneOccurrence::Text(const VeltraneProductGraph::Path& path) {
  std::string text;
  for (const VeltraneProductGraph::Child* child : path)
    text += (text.empty() ? "" : "/") + Step(child->id);
  return text;
}

KORMathTransformation VeltraneOccurrence::Absolute(const Instances& instances) {
  KORMathTransformation absolute;
  for (const KORBaseUnknown_var& instance : instances)
    absolute = absolute * VeltraneNavigator::PositionOf(instance);
  return absolute;
}

KORMathTransformation VeltraneOccurrence::Absolute(const VeltraneProductGraph::Path& path) {
  KORMathTransformation absolute;
  for (const VeltraneProductGraph::Child* child : path)
    absolute = absolute * VeltraneNavigator::PositionOf(child->instance);
  return absolute;
}
