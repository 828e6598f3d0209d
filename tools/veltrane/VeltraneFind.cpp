// find: the occurrences of the instances that match a pattern (a glob over the id and
// the name of the instance and of the reference it instantiates) and attribute
// conditions, as occurrence paths in order, found on the reference graph: the walk
// descends only towards matches, so that it costs what it prints and not the size of the
// expanded tree. Past the bound it says how many there are instead, unless asked for
// all.
#include <optional>

#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneGlob.h"
#include "VeltraneJsonStream.h"
#include "VeltraneOccurrence.h"
#include "VeltraneProductGraph.h"
#include "VeltraneProperties.h"
#include "VeltraneWorkspace.h"

namespace {

struct Condition {
  std::string name;
  std::string value;  // a glob
};

// An attribute value as text, as a user writes it on the command line: a string without
// quotes, a number as `show` prints it.
std::string AsText(const KORPSValue& value) {
  return value.kind == KORPSValue::String ? std::string(value.string.Text())
                                          : VeltraneFormat::Value(value);
}

bool Holds(KORBaseUnknown* object, const Condition& condition) {
  VeltraneProperties::Values values;
  (void)VeltraneProperties::Read(object, values);  // an object without attributes holds none
  for (const auto& [name, value] : values)
    if (name == condition.name && VeltraneGlob::Match(condition.value, AsText(value))) return true;
  return false;
}

}  // namespace

void VeltraneFind(const VeltraneWorkspace& workspace, const VeltraneFindOptions& options, bool json,
                  std::ostream& out) {
  std::vector<Condition> conditions;
  for (const std::string& text : options.attributes) {
    const std::string::size_type equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
      throw VeltraneError(VeltraneError::kBadInput,
                          "--attr takes NAME=VALUE, not " + VeltraneFormat::Quoted(text));
    conditions.push_back({text.substr(0, equals), text.substr(equals + 1)});
  }
  const VeltraneProductGraph graph(workspace.Root());
  const auto& nodes = graph.Nodes();
  // What a reference says for every instance of it, asked once per reference.
  std::vector<std::optional<bool>> referenceMatches(nodes.size());
  std::vector<std::vector<std::optional<bool>>> referenceHolds(
      nodes.size(), std::vector<std::optional<bool>>(conditions.size()));
  const VeltraneProductGraph::Matches matches = [&](const VeltraneProductGraph::Child& child) {
    const bool known = child.node != VeltraneProductGraph::npos;
    if (!options.pattern.empty()) {
      bool found = VeltraneGlob::Match(options.pattern, child.id) ||
                   VeltraneGlob::Match(options.pattern, VeltraneFormat::Name(child.instance));
      if (!found && known) {
        auto& cached = referenceMatches[child.node];
        if (!cached)
          cached = VeltraneGlob::Match(options.pattern, nodes[child.node].id) ||
                   VeltraneGlob::Match(options.pattern, nodes[child.node].name);
        found = *cached;
      }
      if (!found) return false;
    }
    for (std::size_t i = 0; i < conditions.size(); ++i) {
      if (Holds(child.instance, conditions[i])) continue;
      if (!known) return false;
      auto& cached = referenceHolds[child.node][i];
      if (!cached) cached = Holds(nodes[child.node].reference, conditions[i]);
      if (!*cached) return false;
    }
    return true;
  };

  if (!options.all) {
    const std::uint64_t count = graph.CountMatches(matches);
    if (count > kVeltraneOccurrenceBound)
      throw VeltraneError(VeltraneError::kBadInput,
                          VeltraneFormat::Count(count) + " occurrences match, more than " +
                              std::to_string(kVeltraneOccurrenceBound) +
                              " (the most that find writes unless given --all)");
  }
  std::optional<VeltraneJsonStream> stream;
  if (json) stream.emplace(out, VeltraneJson{{"root", workspace.RootId()}}, "occurrences");
  graph.FindMatches(matches, [&](const VeltraneProductGraph::Path& path) {
    if (!json) {
      out << VeltraneOccurrence::Text(path) << "\n";
      return true;
    }
    VeltraneJson ids = VeltraneJson::array();
    for (const VeltraneProductGraph::Child* child : path) ids.push_back(child->id);
    const VeltraneProductGraph::Child& last = *path.back();
    VeltraneJson item = {{"path", std::move(ids)},
                         {"instance", last.id},
                         {"name", VeltraneFormat::Name(last.instance)}};
    if (last.node != VeltraneProductGraph::npos) {
      item["reference"] = nodes[last.node].id;
      item["referenceName"] = nodes[last.node].name;
    }
    stream->Add(item);
    return true;
  });
  if (stream) stream->Finish();
}
