// tree: the walk of the expanded tree below the root, a reference or one occurrence
// (VeltraneTreeWalk), written as it goes (JSON included), so that memory follows the
// depth and not the size of the tree; the representations under an occurrence's
// reference come first, marked "=". Before it writes, it counts the occurrences and
// measures the bytes on the reference graph (each line at its shortest placement), and
// refuses a tree past either bound unless asked for all of it.
#include <optional>
#include <utility>
#include <vector>

#include "KORPSObject.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneJsonStream.h"
#include "VeltraneNavigator.h"
#include "VeltraneOccurrence.h"
#include "VeltraneProductGraph.h"
#include "VeltraneTreeWalk.h"
#include "VeltraneWorkspace.h"

namespace {

// The line of an occurrence of an instance, and of a representation under one, without
// indentation and line end.
std::string InstanceLine(const KORBaseUnknown* instance, const KORBaseUnknown* reference,
                         const KORMathTransformation& absolute, const PSLengthUnit& unit) {
  return VeltraneFormat::Label(instance) + " -> " + VeltraneFormat::Label(reference) + " " +
         VeltraneFormat::Placement(absolute, unit);
}
std::string RepresentationLine(const KORBaseUnknown* rep, const KORBaseUnknown* representation) {
  return "= " + VeltraneFormat::Label(rep) + " -> " + VeltraneFormat::Label(representation);
}

// The items of an occurrence of an instance, and of a representation under one.
VeltraneJson InstanceItem(VeltraneJson path, const std::string& instance, const std::string& name,
                          const std::string& reference, const std::string& referenceName,
                          const KORMathTransformation& position,
                          const KORMathTransformation& absolute) {
  return {{"path", std::move(path)},
          {"instance", instance},
          {"name", name},
          {"reference", reference},
          {"referenceName", referenceName},
          {"position", VeltraneFormat::PlacementJson(position)},
          {"absolute", VeltraneFormat::PlacementJson(absolute)}};
}
VeltraneJson RepresentationItem(VeltraneJson path, const std::string& rep, const std::string& name,
                                const std::string& representation,
                                const std::string& representationName,
                                const KORMathTransformation& absolute) {
  return {{"path", std::move(path)},
          {"representationInstance", rep},
          {"name", name},
          {"representation", representation},
          {"representationName", representationName},
          {"absolute", VeltraneFormat::PlacementJson(absolute)}};
}

// The head of the JSON answer: of a reference, or of the occurrence of path.
VeltraneJson Head(const VeltraneWorkspace& workspace, KORBaseUnknown* top,
                  const std::vector<std::string>& path) {
  if (path.empty())
    return {{"root", {{"id", VeltraneFormat::Id(top)}, {"name", VeltraneFormat::Name(top)}}},
            {"lengthUnit", VeltraneFormat::LengthUnitJson(workspace.LengthUnit())}};
  KORBaseUnknown* root = workspace.Root();
  return {{"root", {{"id", VeltraneFormat::Id(root)}, {"name", VeltraneFormat::Name(root)}}},
          {"occurrence", VeltraneOccurrence::Text(path)},
          {"lengthUnit", VeltraneFormat::LengthUnitJson(workspace.LengthUnit())}};
}

// What the tree below the reference of graph writes, measured on the graph: each line
// as TreeWriter writes it with the shortest placement, the identity (exact when every
// placement is one). prefix: the ids of the occurrence it starts from, which every JSON
// item's path repeats.
VeltraneProductGraph::Extent Measured(const VeltraneWorkspace& workspace,
                                      const VeltraneProductGraph& graph, bool json,
                                      const std::vector<std::string>& prefix, std::size_t depth) {
  const KORMathTransformation shortest;
  const PSLengthUnit& unit = workspace.LengthUnit();
  const auto& nodes = graph.Nodes();
  // A JSON item of empty strings; each string of an item adds what it takes beyond "".
  const std::uint64_t instanceItem = VeltraneJsonStream::Added(
      InstanceItem(VeltraneJson::array({""}), "", "", "", "", shortest, shortest));
  const std::uint64_t repItem = VeltraneJsonStream::Added(
      RepresentationItem(VeltraneJson::array({""}), "", "", "", "", shortest));
  auto more = [](const std::string& text) { return VeltraneJsonStream::Text(text) - 2; };
  std::uint64_t prefixSteps = 0;
  for (const std::string& id : prefix)
    prefixSteps = VeltraneProductGraph::Sum(prefixSteps, VeltraneJsonStream::Element(id));

  VeltraneProductGraph::Measure measure;
  measure.line = [&](const VeltraneProductGraph::Child& child) -> VeltraneProductGraph::Extent {
    const KORBaseUnknown_var reference = child.node != VeltraneProductGraph::npos
                                             ? nodes[child.node].reference
                                             : VeltraneNavigator::ReferenceOf(child.instance);
    if (!json) return {1, 2 + InstanceLine(child.instance, reference, shortest, unit).size() + 1};
    return {1,
            VeltraneProductGraph::Sum(prefixSteps, instanceItem + more(child.id) + more(child.id) +
                                                       more(VeltraneFormat::Name(child.instance)) +
                                                       more(VeltraneFormat::Id(reference)) +
                                                       more(VeltraneFormat::Name(reference)))};
  };
  measure.step = [&](const VeltraneProductGraph::Child& child) -> std::uint64_t {
    return json ? VeltraneJsonStream::Element(child.id) : 2;
  };
  measure.leaves = [&](const VeltraneProductGraph::Node& node) {
    VeltraneProductGraph::Extent reps;
    for (const auto& [rep, representation] : VeltraneTreeWalk::RepresentationsOf(node.reference)) {
      const std::string id = VeltraneFormat::Id(rep);
      const std::uint64_t bytes =
          json ? VeltraneProductGraph::Sum(
                     prefixSteps, repItem + more(id) + more(id) + more(VeltraneFormat::Name(rep)) +
                                      more(VeltraneFormat::Id(representation)) +
                                      more(VeltraneFormat::Name(representation)))
               : 2 + RepresentationLine(rep, representation).size() + 1;
      reps.lines = VeltraneProductGraph::Sum(reps.lines, 1);
      reps.bytes = VeltraneProductGraph::Sum(reps.bytes, bytes);
    }
    return reps;
  };
  return graph.Written(measure, depth);
}

// The walk written as it goes: as text, indented two spaces a level, or as JSON items.
class TreeWriter : public VeltraneTreeWalk::Visitor {
 public:
  TreeWriter(const VeltraneWorkspace& workspace, bool json, std::ostream& out)
      : _workspace(workspace), _json(json), _out(out) {}

  // The top of the tree: a reference, or the occurrence of instances (then paths start
  // at the root).
  void Run(KORBaseUnknown* top, const VeltraneOccurrence::Instances& instances, std::size_t depth) {
    std::vector<std::string> path;
    for (const KORBaseUnknown_var& instance : instances)
      path.push_back(VeltraneFormat::Id(instance));
    if (_json) _stream.emplace(_out, Head(_workspace, top, path), "occurrences");
    if (instances.empty() && !_json) _out << VeltraneFormat::Label(top) << "\n";
    VeltraneTreeWalk::Run(top, instances, depth, *this);
    if (_stream) _stream->Finish();
  }

 private:
  void Instance(const std::vector<std::string>& path, std::size_t level, KORBaseUnknown* instance,
                KORBaseUnknown* reference, const KORMathTransformation& position,
                const KORMathTransformation& absolute) override {
    if (_json)
      _stream->Add(InstanceItem(path, VeltraneFormat::Id(instance), VeltraneFormat::Name(instance),
                                VeltraneFormat::Id(reference), VeltraneFormat::Name(reference),
                                position, absolute));
    else
      _out << std::string(2 * level, ' ')
           << InstanceLine(instance, reference, absolute, _workspace.LengthUnit()) << "\n";
  }

  void Representation(const std::vector<std::string>& path, std::size_t level, KORBaseUnknown* rep,
                      KORBaseUnknown* representation,
                      const KORMathTransformation& absolute) override {
    if (_json)
      _stream->Add(RepresentationItem(path, VeltraneFormat::Id(rep), VeltraneFormat::Name(rep),
                                      VeltraneFormat::Id(representation),
                                      VeltraneFormat::Name(representation), absolute));
    else
      _out << std::string(2 * level, ' ') << RepresentationLine(rep, representation) << "\n";
  }

  const VeltraneWorkspace& _workspace;
  bool _json;
  std::ostream& _out;
  std::optional<VeltraneJsonStream> _stream;
};

// Where the tree starts: a reference (the root unless FROM names one), or the occurrence
// of instances (then top is the root).
struct Start {
  KORBaseUnknown* top = nullptr;
  VeltraneOccurrence::Instances instances;
};

Start StartOf(const VeltraneWorkspace& workspace, const std::optional<std::string>& from) {
  Start start;
  start.top = workspace.Root();
  if (!from) return start;
  // Given and empty, it names nothing; only leaving it out means the root.
  if (from->empty())
    throw VeltraneError(VeltraneError::kBadInput,
                        "FROM: the start of the tree is empty; give a reference's id or an "
                        "occurrence path from the root, or leave FROM out for the whole tree");
  // One step may name a reference; a path of instances otherwise.
  const std::vector<std::string> ids = VeltraneOccurrence::Ids(*from);
  KORBaseUnknown* object = ids.size() == 1 ? workspace.Find(ids[0]) : nullptr;
  const KORPSObject* psObject = KORPSObject::Of(object);
  if (psObject && psObject->Kind() == KORPSKind::Reference)
    start.top = object;
  else
    start.instances = VeltraneOccurrence::Resolve(workspace, ids);
  return start;
}

// The bytes of the line (or the JSON item) of the occurrence of instances, exactly as it
// is written; reference is the one its last instance instantiates, prefix their ids.
std::uint64_t OccurrenceBytes(const VeltraneWorkspace& workspace,
                              const VeltraneOccurrence::Instances& instances,
                              KORBaseUnknown* reference, const std::vector<std::string>& prefix,
                              bool json) {
  KORBaseUnknown* last = instances.back();
  const KORMathTransformation position = VeltraneNavigator::PositionOf(last);
  const KORMathTransformation absolute = VeltraneOccurrence::Absolute(instances);
  if (!json) return InstanceLine(last, reference, absolute, workspace.LengthUnit()).size() + 1;
  return VeltraneJsonStream::Added(
      InstanceItem(prefix, prefix.back(), VeltraneFormat::Name(last), VeltraneFormat::Id(reference),
                   VeltraneFormat::Name(reference), position, absolute));
}

// Refuses a tree of more occurrences or bytes than options allow, as the walk would
// write them, measured on the graph below the start before anything is written.
void CheckBounds(const VeltraneWorkspace& workspace, const Start& start,
                 const VeltraneTreeOptions& options, bool json) {
  KORBaseUnknown_var below = start.top;
  std::vector<std::string> prefix;
  std::uint64_t count = 0, bytes = 0;
  if (start.instances.empty()) {
    if (!json) bytes = VeltraneFormat::Label(start.top).size() + 1;
  } else {
    below = VeltraneNavigator::ReferenceOf(start.instances.back());
    for (const KORBaseUnknown_var& instance : start.instances)
      prefix.push_back(VeltraneFormat::Id(instance));
    count = 1;  // the occurrence it starts from
    bytes = OccurrenceBytes(workspace, start.instances, below, prefix, json);
  }
  const VeltraneProductGraph graph(below);
  count = VeltraneProductGraph::Sum(count, graph.Occurrences(options.depth));
  if (count > kVeltraneOccurrenceBound)
    throw VeltraneError(VeltraneError::kBadInput,
                        "the tree has " + VeltraneFormat::Count(count) +
                            " occurrences, more than " + std::to_string(kVeltraneOccurrenceBound) +
                            " (the most that tree writes unless given --all); give --depth N, "
                            "or a part of the tree: tree ID or tree PATH");
  const VeltraneProductGraph::Extent written =
      Measured(workspace, graph, json, prefix, options.depth);
  bytes = VeltraneProductGraph::Sum(bytes, written.bytes);
  if (json)
    bytes = VeltraneJsonStream::Total(
        Head(workspace, start.top, prefix), "occurrences",
        VeltraneProductGraph::Sum(written.lines, prefix.empty() ? 0 : 1), bytes);
  if (bytes > options.bytes)
    throw VeltraneError(VeltraneError::kBadInput,
                        "the tree would write at least " + VeltraneFormat::Bytes(bytes) +
                            " in its " + std::to_string(count) + " occurrences, more than " +
                            VeltraneFormat::Bytes(options.bytes, false) +
                            " (the most that tree writes unless given --all); give --depth N, "
                            "or a part of the tree: tree ID or tree PATH");
}

}  // namespace

void VeltraneTree(const VeltraneWorkspace& workspace, const VeltraneTreeOptions& options, bool json,
                  std::ostream& out) {
  const Start start = StartOf(workspace, options.from);
  if (!options.all) CheckBounds(workspace, start, options, json);
  TreeWriter(workspace, json, out).Run(start.top, start.instances, options.depth);
}
