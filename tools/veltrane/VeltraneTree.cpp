// tree: a depth-first walk of the expanded tree below the root, a reference or one
// occurrence, kept on an explicit stack so that deep structures do not exhaust the call
// stack, and written as it goes (JSON included), so that memory follows the depth and
// not the size of the tree. Each occurrence's absolute placement is the composition of
// the positions of the instances on its path, from the root down; the representations
// under an occurrence's reference come first, marked "=". Before it writes, it counts the
// occurrences on the reference graph and refuses a tree past the bound unless asked for
// all of it.
#include <optional>
#include <vector>

#include "KORPSObject.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneJsonStream.h"
#include "VeltraneNavigator.h"
#include "VeltraneOccurrence.h"
#include "VeltraneProductGraph.h"
#include "VeltraneWorkspace.h"

namespace {

struct Level {
  VeltraneNavigator::Objects children;
  std::size_t next = 0;
  std::size_t depth = 0;           // of the occurrence whose children these are
  KORMathTransformation absolute;  // of that occurrence
};

[[noreturn]] void Refused(const KORBaseUnknown* object, const char* operation, HRESULT code) {
  throw VeltraneError(VeltraneError::kFailure, VeltraneFormat::Quoted(VeltraneFormat::Id(object)) +
                                                   ": " + operation + " answered " +
                                                   VeltraneFormat::Code(code));
}

class TreeWriter {
 public:
  TreeWriter(const VeltraneWorkspace& workspace, bool json, std::ostream& out)
      : _workspace(workspace), _json(json), _out(out) {}

  // The top of the tree: a reference, or the occurrence of instances (then paths start
  // at the root).
  void Run(KORBaseUnknown* top, const VeltraneOccurrence::Instances& instances, std::size_t depth) {
    _depth = depth;
    for (const KORBaseUnknown_var& instance : instances)
      _path.push_back(VeltraneFormat::Id(instance));
    _prefix = _path.size();
    KORBaseUnknown* reference = top;
    Level start;
    if (instances.empty()) {
      if (_json)
        _stream.emplace(
            _out,
            VeltraneJson{
                {"root", {{"id", VeltraneFormat::Id(top)}, {"name", VeltraneFormat::Name(top)}}},
                {"lengthUnit", VeltraneFormat::LengthUnitJson(_workspace.LengthUnit())}},
            "occurrences");
      else
        _out << VeltraneFormat::Label(top) << "\n";
    } else {
      KORBaseUnknown* root = _workspace.Root();
      if (_json)
        _stream.emplace(
            _out,
            VeltraneJson{
                {"root", {{"id", VeltraneFormat::Id(root)}, {"name", VeltraneFormat::Name(root)}}},
                {"occurrence", VeltraneOccurrence::Text(_path)},
                {"lengthUnit", VeltraneFormat::LengthUnitJson(_workspace.LengthUnit())}},
            "occurrences");
      KORBaseUnknown* last = instances.back();
      const VeltraneAnswer answer = VeltraneNavigator::Reference(last);
      if (FAILED(answer.code) || !answer.object) Refused(last, "GetReferenceObject", answer.code);
      _held = answer.object;
      reference = _held;
      KORMathTransformation position;
      const HRESULT code = VeltraneNavigator::Position(last, position);
      if (FAILED(code)) Refused(last, "GetPosition", code);
      start.absolute = VeltraneOccurrence::Absolute(instances);
      Instance(last, reference, position, start.absolute);
    }
    Walk(reference, std::move(start));
    if (_stream) _stream->Finish();
  }

 private:
  std::string Indent() const { return std::string(2 * (_path.size() - _prefix), ' '); }

  void Walk(KORBaseUnknown* top, Level start) {
    Representations(top, start);
    if (_depth > 0) ChildrenOf(top, start);
    std::vector<Level> stack;
    stack.push_back(std::move(start));
    while (!stack.empty()) {
      Level& level = stack.back();
      if (level.next == level.children.size()) {
        stack.pop_back();
        if (_path.size() > _prefix) _path.pop_back();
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
      below.depth = level.depth + 1;
      below.absolute = level.absolute * position;
      _path.push_back(VeltraneFormat::Id(instance));
      Instance(instance, reference.object, position, below.absolute);
      Representations(reference.object, below);
      if (below.depth < _depth) ChildrenOf(reference.object, below);
      stack.push_back(std::move(below));  // level is not used past this point
    }
  }

  // One occurrence of an instance, whose id ends _path.
  void Instance(KORBaseUnknown* instance, KORBaseUnknown* reference,
                const KORMathTransformation& position, const KORMathTransformation& absolute) {
    if (_json) {
      _stream->Add({{"path", _path},
                    {"instance", VeltraneFormat::Id(instance)},
                    {"name", VeltraneFormat::Name(instance)},
                    {"reference", VeltraneFormat::Id(reference)},
                    {"referenceName", VeltraneFormat::Name(reference)},
                    {"position", VeltraneFormat::PlacementJson(position)},
                    {"absolute", VeltraneFormat::PlacementJson(absolute)}});
    } else {
      _out << Indent() << VeltraneFormat::Label(instance) << " -> "
           << VeltraneFormat::Label(reference) << " "
           << VeltraneFormat::Placement(absolute, _workspace.LengthUnit()) << "\n";
    }
  }

  void ChildrenOf(KORBaseUnknown* reference, Level& level) {
    const HRESULT code = VeltraneNavigator::Children(reference, level.children);
    if (FAILED(code)) Refused(reference, "KORIPLMProducts::Iterator", code);
  }

  // The representations under a reference, as leaves of the occurrence that stands for
  // it: their placement is the occurrence's.
  void Representations(KORBaseUnknown* reference, const Level& level) {
    VeltraneNavigator::Objects reps;
    HRESULT code = VeltraneNavigator::RepInstances(reference, reps);
    if (FAILED(code)) Refused(reference, "GetRepInstancesIterator", code);
    for (const KORBaseUnknown_var& rep : reps) {
      VeltraneAnswer representation = VeltraneNavigator::Reference(rep);
      if (FAILED(representation.code) || !representation.object)
        Refused(rep, "GetReferenceObject", representation.code);
      _path.push_back(VeltraneFormat::Id(rep));
      if (_json) {
        _stream->Add({{"path", _path},
                      {"representationInstance", VeltraneFormat::Id(rep)},
                      {"name", VeltraneFormat::Name(rep)},
                      {"representation", VeltraneFormat::Id(representation.object)},
                      {"representationName", VeltraneFormat::Name(representation.object)},
                      {"absolute", VeltraneFormat::PlacementJson(level.absolute)}});
      } else {
        _out << Indent() << "= " << VeltraneFormat::Label(rep) << " -> "
             << VeltraneFormat::Label(representation.object) << "\n";
      }
      _path.pop_back();
    }
  }

  const VeltraneWorkspace& _workspace;
  bool _json;
  std::ostream& _out;
  std::optional<VeltraneJsonStream> _stream;
  // One path for the whole walk, one id per level below the root, so that a deep
  // structure costs memory in proportion to its depth; the first _prefix ids lead from
  // the root to the top of the tree.
  std::vector<std::string> _path;
  std::size_t _prefix = 0;
  std::size_t _depth = VeltraneProductGraph::npos;
  KORBaseUnknown_var _held;
};

}  // namespace

void VeltraneTree(const VeltraneWorkspace& workspace, const VeltraneTreeOptions& options, bool json,
                  std::ostream& out) {
  KORBaseUnknown* top = workspace.Root();
  VeltraneOccurrence::Instances instances;
  if (!options.from.empty()) {
    // One step may name a reference; a path of instances otherwise.
    const std::vector<std::string> ids = VeltraneOccurrence::Ids(options.from);
    KORBaseUnknown* object = ids.size() == 1 ? workspace.Find(ids[0]) : nullptr;
    const KORPSObject* psObject = KORPSObject::Of(object);
    if (psObject && psObject->Kind() == KORPSKind::Reference)
      top = object;
    else
      instances = VeltraneOccurrence::Resolve(workspace, ids);
  }
  if (!options.all) {
    // The occurrences of instances that the walk would write, counted on the graph.
    KORBaseUnknown_var below = top;
    if (!instances.empty()) {
      const VeltraneAnswer reference = VeltraneNavigator::Reference(instances.back());
      below = reference.object;
    }
    const VeltraneProductGraph graph(below);
    std::uint64_t count = graph.Occurrences(options.depth);
    // The occurrence it starts from (a saturated count stays so).
    if (!instances.empty() && !VeltraneFormat::Saturated(count)) ++count;
    if (count > kVeltraneOccurrenceBound)
      throw VeltraneError(VeltraneError::kBadInput,
                          "the tree has " + VeltraneFormat::Count(count) +
                              " occurrences, more than " +
                              std::to_string(kVeltraneOccurrenceBound) +
                              " (the most that tree writes unless given --all); give --depth N, "
                              "or a part of the tree: tree ID or tree PATH");
  }
  TreeWriter(workspace, json, out).Run(top, instances, options.depth);
}
