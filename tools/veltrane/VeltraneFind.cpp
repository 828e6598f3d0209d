// find: the occurrences of the instances that match a pattern (a glob over the id and
// the name of the instance and of the reference it instantiates) and attribute
// conditions, as occurrence paths in order, found on the reference graph: the walk
// descends only towards matches, so that it costs what it prints and not the size of the
// expanded tree. Past the bound of occurrences or of bytes, measured on the graph too,
// it says how many or how much there would be instead, unless asked for all.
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

  // The item of a match, as JSON writes it.
  auto item = [&](VeltraneJson path, const VeltraneProductGraph::Child& last,
                  const std::string& name) {
    VeltraneJson found = {{"path", std::move(path)}, {"instance", last.id}, {"name", name}};
    if (last.node != VeltraneProductGraph::npos) {
      found["reference"] = nodes[last.node].id;
      found["referenceName"] = nodes[last.node].name;
    }
    return found;
  };
  const VeltraneJson head = {{"root", workspace.RootId()}};
  if (!options.all) {
    // Each match's path (a line, or an item) measured on the graph: the steps of a path
    // add to every match below them.
    VeltraneProductGraph::Measure measure;
    measure.step = [&](const VeltraneProductGraph::Child& child) -> std::uint64_t {
      return json ? VeltraneJsonStream::Element(child.id) : VeltraneOccurrence::StepBytes(child.id);
    };
    measure.line = [&](const VeltraneProductGraph::Child& child) -> VeltraneProductGraph::Extent {
      if (!matches(child)) return {};
      if (!json) return {1, measure.step(child)};
      return {1, VeltraneJsonStream::Added(item(VeltraneJson::array({child.id}), child,
                                                VeltraneFormat::Name(child.instance)))};
    };
    const VeltraneProductGraph::Extent written = graph.Written(measure);
    if (written.lines > kVeltraneOccurrenceBound)
      throw VeltraneError(VeltraneError::kBadInput,
                          VeltraneFormat::Count(written.lines) + " occurrences match, more than " +
                              std::to_string(kVeltraneOccurrenceBound) +
                              " (the most that find writes unless given --all)");
    const std::uint64_t bytes =
        json ? VeltraneJsonStream::Total(head, "occurrences", written.lines, written.bytes)
             : written.bytes;
    if (bytes > options.bytes)
      throw VeltraneError(VeltraneError::kBadInput,
                          "the paths of the " + std::to_string(written.lines) +
                              " occurrences that match would take at least " +
                              VeltraneFormat::Bytes(bytes) + ", more than " +
                              VeltraneFormat::Bytes(options.bytes, false) +
                              " (the most that find writes unless given --all)");
  }
  std::optional<VeltraneJsonStream> stream;
  if (json) stream.emplace(out, head, "occurrences");
  graph.FindMatches(matches, [&](const VeltraneProductGraph::Path& path) {
    if (!json) {
      out << VeltraneOccurrence::Text(path) << "\n";
      return true;
    }
    VeltraneJson ids = VeltraneJson::array();
    for (const VeltraneProductGraph::Child* child : path) ids.push_back(child->id);
    const VeltraneProductGraph::Child& last = *path.back();
    stream->Add(item(std::move(ids), last, VeltraneFormat::Name(last.instance)));
    return true;
  });
  if (stream) stream->Finish();
}
