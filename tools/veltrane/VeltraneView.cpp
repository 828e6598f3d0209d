// view: the structure as one self-contained HTML page: the occurrence tree, each object's
// answers, and a 3D view of the occurrences where the adapters place them. The
// occurrences, their ids, names and absolute placements come from the walk that tree
// writes (VeltraneTreeWalk), each object's answers from show (VeltraneShowEach). The
// scene is glTF: one mesh per representation that has geometry (VeltraneMeshSource: the
// file a document names, or the shapes of a STEP file meshed by the contained reader),
// drawn at each of its occurrences; an occurrence with no geometry at or below it is
// drawn as its placement frame. The page is refused nothing that tree --all
// writes, and tells in a visible line what it leaves out.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "PSFile.h"
#include "PSText.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneMeshSource.h"
#include "VeltranePage.h"
#include "VeltraneScene.h"
#include "VeltraneTreeWalk.h"
#include "VeltraneWorkspace.h"

namespace {

// How many objects' answers one block of the page holds: the page unpacks the block of
// the object it shows, not all of them.
constexpr std::size_t kAnswersPerBlock = 256;

// The kinds of objects, as the page numbers them.
enum Kind { kReference = 0, kInstance = 1, kRepInstance = 2, kRepresentation = 3 };

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The most occurrences that a page holds: a page of a million distinct instances takes
// the command about 3 GB and a minute, the browser a page of 150 MB. A structure of more
// is refused before it exhausts the memory (a small file can name billions).
constexpr std::size_t kMostOccurrences = 1000000;

// The occurrences in the walk's order, the root's own first: a parent comes before its
// children, and every subtree is a run of indices from its occurrence on.
class Occurrences : public VeltraneTreeWalk::Visitor {
 public:
  Occurrences(KORBaseUnknown* root, std::string origin) : _origin(std::move(origin)) {
    Add(0, Object(root, kReference), Object(root, kReference), KORMathTransformation(), false);
  }

  void Instance(const std::vector<std::string>&, std::size_t level, KORBaseUnknown* instance,
                KORBaseUnknown* instantiated, const KORMathTransformation&,
                const KORMathTransformation& placement) override {
    Add(level, Object(instance, kInstance), Object(instantiated, kReference), placement, false);
  }
  void Representation(const std::vector<std::string>&, std::size_t level, KORBaseUnknown* rep,
                      KORBaseUnknown* shape, const KORMathTransformation& placement) override {
    Add(level, Object(rep, kRepInstance), Object(shape, kRepresentation), placement, true);
  }

  std::size_t Size() const noexcept { return parents.size(); }
  // The placement of occurrence k, with the numbers that the page shows for it.
  KORMathTransformation Placement(std::size_t k) const {
    return KORMathTransformation(&numbers[12 * k], &numbers[12 * k + 9]);
  }

  // Columns, one entry an occurrence.
  std::vector<std::size_t> parents;  // kNone for the root's
  std::vector<std::size_t> objects;  // the instance, the representation instance, the root
  std::vector<std::size_t> references;
  std::vector<char> isRepresentation;  // of a representation instance
  std::vector<double> numbers;         // of the absolute placement: rotation row by row, then
                                       // translation, 12 each
  // Objects, one entry each, in the order first met.
  std::vector<std::string> ids, names;
  std::vector<int> kinds;

 private:
  std::size_t Object(KORBaseUnknown* which, Kind kind) {
    const std::string id = VeltraneFormat::Id(which);
    const auto [it, added] = _index.emplace(id, ids.size());
    if (added) {
      ids.push_back(id);
      names.push_back(VeltraneFormat::Name(which));
      kinds.push_back(kind);
    }
    return it->second;
  }

  void Add(std::size_t level, std::size_t objectIndex, std::size_t referenceIndex,
           const KORMathTransformation& placement, bool representation) {
    const std::size_t k = parents.size();
    if (k == kMostOccurrences)
      throw VeltraneError(VeltraneError::kBadInput, _origin + ": the page would hold more than " +
                                                        std::to_string(kMostOccurrences) +
                                                        " occurrences, the most that view draws");
    _atLevel.resize(level + 1);
    _atLevel[level] = k;
    parents.push_back(level == 0 ? kNone : _atLevel[level - 1]);
    objects.push_back(objectIndex);
    references.push_back(referenceIndex);
    isRepresentation.push_back(representation);
    // The numbers as tree --json writes them.
    const VeltraneJson json = VeltraneFormat::PlacementJson(placement);
    for (const auto& v : json["rotation"]) numbers.push_back(v.get<double>());
    for (const auto& v : json["translation"]) numbers.push_back(v.get<double>());
  }

  std::string _origin;  // of the structure, for messages
  std::unordered_map<std::string, std::size_t> _index;
  std::vector<std::size_t> _atLevel;  // the last occurrence met at each level
};

// The scene: each representation's mesh once, placed at its occurrences; frames for the
// occurrences with no geometry at or below them. What it cannot draw goes to notes.
VeltraneScene Scene(VeltraneMeshSource& source, const Occurrences& tree,
                    std::vector<std::string>& notes) {
  VeltraneScene scene;
  std::unordered_map<std::size_t, std::size_t> meshOf;  // representation -> mesh or kNone
  std::vector<char> drawn(tree.Size(), 0);              // at or below the occurrence
  for (std::size_t k = 0; k < tree.Size(); ++k) {
    if (!tree.isRepresentation[k]) continue;
    const std::size_t rep = tree.references[k];
    auto it = meshOf.find(rep);
    if (it == meshOf.end()) {
      std::size_t mesh = kNone;
      const std::string& id = tree.ids[rep];
      try {
        const std::optional<VeltraneMesh> shape = source.MeshOf(id);
        if (shape) mesh = scene.AddMesh(id, *shape);
      } catch (const VeltraneError& e) {
        source.Tell("the mesh of " + VeltraneFormat::Quoted(id) + " failed: " + e.what());
      }
      it = meshOf.emplace(rep, mesh).first;
    }
    if (it->second == kNone) continue;
    scene.Place(it->second, tree.Placement(k), k);
    for (std::size_t up = k; up != kNone && !drawn[up]; up = tree.parents[up]) drawn[up] = 1;
  }
  for (std::string& note : source.Notes()) notes.push_back(std::move(note));

  std::vector<std::size_t> framed;
  for (std::size_t k = 0; k < tree.Size(); ++k)
    if (!tree.isRepresentation[k] && !drawn[k]) framed.push_back(k);
  if (framed.empty()) return scene;
  // Frames a twelfth of the size of everything, or of one unit when everything is one
  // point.
  VeltraneScene::Box box = scene.Bounds();
  for (std::size_t k = 0; k < tree.Size(); ++k)
    if (!tree.isRepresentation[k]) VeltraneScene::Grow(box, &tree.numbers[12 * k + 9]);
  const double diagonal =
      std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                (box[5] - box[2]) * (box[5] - box[2]));
  const std::size_t frame = scene.AddFrame(diagonal > 0 ? diagonal / 12 : 1.0);
  for (std::size_t k : framed) scene.Place(frame, tree.Placement(k), k);
  notes.push_back(framed.size() == 1
                      ? std::string("1 occurrence has no geometry at or below it: drawn as its "
                                    "placement frame")
                      : std::to_string(framed.size()) +
                            " occurrences have no geometry at or below them: drawn as their "
                            "placement frames");
  return scene;
}

// The tree and the objects, as the page reads them (columns of numbers, for size).
std::string StructureJson(const VeltraneWorkspace& workspace, const Occurrences& tree,
                          const std::vector<std::string>& notes, const std::string& title) {
  VeltraneJson parents = VeltraneJson::array();
  for (std::size_t p : tree.parents)
    parents.push_back(p == kNone ? -1 : static_cast<std::int64_t>(p));
  KORBaseUnknown* root = workspace.Root();
  const VeltraneJson json = {
      {"title", title},
      {"root", {{"id", VeltraneFormat::Id(root)}, {"name", VeltraneFormat::Name(root)}}},
      {"lengthUnit", VeltraneFormat::LengthUnitJson(workspace.LengthUnit())},
      {"notes", notes},
      {"objects", {{"id", tree.ids}, {"name", tree.names}, {"kind", tree.kinds}}},
      {"occurrences",
       {{"parent", std::move(parents)},
        {"object", tree.objects},
        {"reference", tree.references},
        {"absolute", tree.numbers}}},
      {"answersPerBlock", kAnswersPerBlock}};
  // A name that is not UTF-8 (a STEP file's bytes) is shown with replacement characters.
  return json.dump(-1, ' ', false, VeltraneJson::error_handler_t::replace);
}

// show's answers about every object, in blocks of kAnswersPerBlock, each a JSON array.
std::vector<VeltranePage::Block> Answers(const VeltraneWorkspace& workspace,
                                         const Occurrences& tree) {
  std::vector<VeltranePage::Block> blocks;
  std::string block;
  std::size_t inBlock = 0;
  auto close = [&] {
    blocks.emplace_back("answers " + std::to_string(blocks.size()),
                        VeltranePage::Packed("[" + block + "]"));
    block.clear();
    inBlock = 0;
  };
  VeltraneShowEach(workspace, tree.ids, [&](const std::string& answer) {
    if (inBlock > 0) block += ",";
    block += answer;  // show's own text: gzip takes its indentation away
    if (++inBlock == kAnswersPerBlock) close();
  });
  if (inBlock > 0) close();
  return blocks;
}

}  // namespace

void VeltraneView(const VeltraneWorkspace& workspace, const std::string& output,
                  double deflection) {
  KORBaseUnknown* root = workspace.Root();
  Occurrences tree(root, workspace.Origin());
  VeltraneTreeWalk::Run(root, {}, VeltraneTreeWalk::npos, tree);

  std::vector<std::string> notes = workspace.LeftOut();
  VeltraneMeshSource source(workspace, deflection);
  const VeltraneScene scene = Scene(source, tree, notes);
  const std::string title = workspace.Origin() + ": " + VeltraneFormat::Name(root);
  std::vector<VeltranePage::Block> blocks;
  blocks.emplace_back("scene", VeltranePage::Packed(scene.Glb(workspace.LengthUnit().metres)));
  blocks.emplace_back("structure",
                      VeltranePage::Packed(StructureJson(workspace, tree, notes, title)));
  for (VeltranePage::Block& block : Answers(workspace, tree)) blocks.push_back(std::move(block));
  try {
    PSFile::WriteAtomically(output, VeltranePage::Html(title, blocks));
  } catch (const ProductStructureError& e) {
    throw VeltraneError(VeltraneError::kBadInput, e.what());
  }
}
