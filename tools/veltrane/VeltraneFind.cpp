// find: the occurrences of the instances that match a pattern (a glob over the id and
// the name of the instance and of the reference it instantiates) and attribute
// conditions, as occurrence paths in order, found on the reference graph: the walk
// descends only towards matches, so that it costs what it prints and not the size of the
// expanded tree. Past the bound of occurrences or of bytes, measured on the graph too,
// it says how many or how much there would be instead, unless asked for all.
#include <optional>
#include <utility>
#include <vector>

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

// The NAME=VALUE conditions of --attr; bad input names one that is none.
std::vector<Condition> ConditionsOf(const std::vector<std::string>& attributes) {
  std::vector<Condition> conditions;
  for (const std::string& text : attributes) {
    const std::string::size_type equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
      throw VeltraneError(VeltraneError::kBadInput,
                          "--attr takes NAME=VALUE, not " + VeltraneFormat::Quoted(text));
    conditions.push_back({text.substr(0, equals), text.substr(equals + 1)});
  }
  return conditions;
}

// Whether a child of the graph matches the pattern and every condition, by itself or by
// the reference it instantiates; what a reference says for every instance of it is asked
// once per reference.
class Matcher {
 public:
  Matcher(const VeltraneProductGraph& graph, const std::string& pattern,
          std::vector<Condition> conditions)
      : _nodes(graph.Nodes()),
        _pattern(pattern),
        _conditions(std::move(conditions)),
        _referenceMatches(_nodes.size()),
        _referenceHolds(_nodes.size(), std::vector<std::optional<bool>>(_conditions.size())) {}

  bool operator()(const VeltraneProductGraph::Child& child) {
    return MatchesPattern(child) && HoldsConditions(child);
  }

 private:
  bool MatchesPattern(const VeltraneProductGraph::Child& child) {
    if (_pattern.empty()) return true;
    if (VeltraneGlob::Match(_pattern, child.id) ||
        VeltraneGlob::Match(_pattern, VeltraneFormat::Name(child.instance)))
      return true;
    if (child.node == VeltraneProductGraph::npos) return false;
    auto& cached = _referenceMatches[child.node];
    if (!cached)
      cached = VeltraneGlob::Match(_pattern, _nodes[child.node].id) ||
               VeltraneGlob::Match(_pattern, _nodes[child.node].name);
    return *cached;
  }

  bool HoldsConditions(const VeltraneProductGraph::Child& child) {
    for (std::size_t i = 0; i < _conditions.size(); ++i) {
      if (Holds(child.instance, _conditions[i])) continue;
      if (child.node == VeltraneProductGraph::npos) return false;
      auto& cached = _referenceHolds[child.node][i];
      if (!cached) cached = Holds(_nodes[child.node].reference, _conditions[i]);
      if (!*cached) return false;
    }
    return true;
  }

  const std::vector<VeltraneProductGraph::Node>& _nodes;
  const std::string& _pattern;
  const std::vector<Condition> _conditions;
  std::vector<std::optional<bool>> _referenceMatches;
  std::vector<std::vector<std::optional<bool>>> _referenceHolds;
};

// The JSON item of a match whose last instance is last.
VeltraneJson Item(const VeltraneProductGraph& graph, VeltraneJson path,
                  const VeltraneProductGraph::Child& last) {
  VeltraneJson found = {{"path", std::move(path)},
                        {"instance", last.id},
                        {"name", VeltraneFormat::Name(last.instance)}};
  if (last.node != VeltraneProductGraph::npos) {
    found["reference"] = graph.Nodes()[last.node].id;
    found["referenceName"] = graph.Nodes()[last.node].name;
  }
  return found;
}

// Refuses more matches, or more bytes of their paths, than options allow: each match's
// path (a line, or an item) measured on the graph, where the steps of a path add to every
// match below them.
void CheckBounds(const VeltraneProductGraph& graph, const VeltraneProductGraph::Matches& matches,
                 const VeltraneJson& head, const VeltraneFindOptions& options, bool json) {
  VeltraneProductGraph::Measure measure;
  measure.step = [&](const VeltraneProductGraph::Child& child) -> std::uint64_t {
    return json ? VeltraneJsonStream::Element(child.id) : VeltraneOccurrence::StepBytes(child.id);
  };
  measure.line = [&](const VeltraneProductGraph::Child& child) -> VeltraneProductGraph::Extent {
    if (!matches(child)) return {};
    if (!json) return {1, measure.step(child)};
    return {1, VeltraneJsonStream::Added(Item(graph, VeltraneJson::array({child.id}), child))};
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

// Every match's path, in order: a line each, or the items of one JSON answer.
void WriteMatches(const VeltraneProductGraph& graph, const VeltraneProductGraph::Matches& matches,
                  const VeltraneJson& head, bool json, std::ostream& out) {
  std::optional<VeltraneJsonStream> stream;
  if (json) stream.emplace(out, head, "occurrences");
  graph.FindMatches(matches, [&](const VeltraneProductGraph::Path& path) {
    if (!json) {
      out << VeltraneOccurrence::Text(path) << "\n";
      return true;
    }
    VeltraneJson ids = VeltraneJson::array();
    for (const VeltraneProductGraph::Child* child : path) ids.push_back(child->id);
    stream->Add(Item(graph, std::move(ids), *path.back()));
    return true;
  });
  if (stream) stream->Finish();
}

}  // namespace

void VeltraneFind(const VeltraneWorkspace& workspace, const VeltraneFindOptions& options, bool json,
                  std::ostream& out) {
  std::vector<Condition> conditions = ConditionsOf(options.attributes);
  const VeltraneProductGraph graph(workspace.Root());
  Matcher matcher(graph, options.pattern, std::move(conditions));
  const VeltraneProductGraph::Matches matches = [&](const VeltraneProductGraph::Child& child) {
    return matcher(child);
  };
  const VeltraneJson head = {{"root", workspace.RootId()}};
  if (!options.all) CheckBounds(graph, matches, head, options, json);
  WriteMatches(graph, matches, head, json, out);
}
