#include "StepStructureRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "StepAssembly.h"
#include "StepLengthUnit.h"
#include "StepMotion.h"

namespace {

using Motion = StepMotion::Matrix;
using Facts = StepFacts;
using Item = StepFacts::Item;
using Usage = StepAssembly::Usage;
constexpr std::size_t kNone = StepFacts::kNone;

// The motion that takes the global frame onto an axis placement, its location scaled
// into the document's unit.
// The location scaled into the document's unit as the translation of m; false when it
// passes the largest number.
bool Locate(Motion& m, const std::array<double, 3>& origin, double scale) {
  for (std::size_t r = 0; r < 3; ++r) m[4 * r + 3] = origin[r] * scale;
  return StepMotion::Finite(m);
}

// A direction that is stated and has none (all zero) makes a placement unreadable rather
// than be taken for the default: a rotation is never dropped unsaid.
bool Unreadable(const Facts::Vector& direction) { return direction.stated && !direction.usable; }

// The motion that takes the global frame onto an axis placement, its location scaled
// into the document's unit.
bool MotionOf(const Facts& facts, const Item& item, double scale, Motion& m) {
  if (item.kind != Item::Kind::Axis) return false;
  const Facts::Axis& axis = facts.axes[item.index];
  if (!axis.located || Unreadable(axis.z) || Unreadable(axis.x)) return false;
  const StepMotion::Vector z = axis.z.usable ? axis.z.values : StepMotion::Vector{{0, 0, 1}};
  m = StepMotion::Frame(z, axis.x.usable, axis.x.values);
  return Locate(m, axis.origin, scale);
}

// A Cartesian transformation operator, when it is a rigid motion.
enum class OperatorKind { Rigid, NotRigid, Unreadable };
OperatorKind MotionOf(const Facts::Operator& op, double scale, Motion& m) {
  if (!op.located) return OperatorKind::Unreadable;
  if (op.hasScale && std::fabs(op.scale - 1.0) > 1e-9) return OperatorKind::NotRigid;
  if (Unreadable(op.axis1) || Unreadable(op.axis2) || Unreadable(op.axis3))
    return OperatorKind::Unreadable;
  const StepMotion::Vector z = op.axis3.usable ? op.axis3.values : StepMotion::Vector{{0, 0, 1}};
  m = StepMotion::Frame(z, true, op.axis1.usable ? op.axis1.values : StepMotion::Vector{{1, 0, 0}});
  // A stated second axis against the right-handed one is a mirror.
  const StepMotion::Vector& y = op.axis2.values;
  if (op.axis2.usable && m[1] * y[0] + m[5] * y[1] + m[9] * y[2] < 0) return OperatorKind::NotRigid;
  return Locate(m, op.origin, scale) ? OperatorKind::Rigid : OperatorKind::Unreadable;
}

std::string List(const std::vector<std::string>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    text += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + numbers[i];
  return text;
}

class Building {
 public:
  Building(StepFacts facts, const std::string& origin, const StepStructureRules::Progress& progress,
           std::vector<StepAssembly::Shape>* shapes)
      : _facts(std::move(facts)), _progress(progress), _shapesOut(shapes), _assembly(origin) {}

  // The facts the structure needs, the rules of StepAssembly between what the facts tell.
  ProductStructure Run() {
    for (std::string& note : _facts.notes) _assembly.Note(std::move(note));
    AddProducts();
    AddUsages();
    // Their ids and names are the assembly's now.
    Free(_facts.usages);
    Report(0.2);
    LinkShapes();
    _assembly.AssignReferenceIds();
    _assembly.RefuseCycles();
    _assembly.ChooseRoots();
    Report(0.4);
    ChooseUnit();
    PlaceUsages();
    // What only placed the usages is done with; the shapes are still to be looked at.
    Free(_facts.placements);
    Free(_facts.relationships);
    Free(_facts.transformations);
    Free(_facts.axes);
    Free(_facts.operators);
    Free(_facts.definitions);
    Free(_placementFirst);
    Free(_placementList);
    Report(0.8);
    MarkGeometry();
    _assembly.NoteExternalFiles();
    _assembly.AssignUsageIds();
    if (_shapesOut) *_shapesOut = _assembly.Shapes();
    // What the facts and the indexes built of them hold is not needed for the document.
    Release();
    ProductStructure document = _assembly.Document(_unit);
    Report(1.0);
    return document;
  }

 private:
  // Some of the facts' placements, by their indexes.
  struct Placements {
    const std::size_t* first;
    const std::size_t* last;
    const std::size_t* begin() const { return first; }
    const std::size_t* end() const { return last; }
    bool empty() const { return first == last; }
  };

  [[noreturn]] void Fail(const std::string& what) const { _assembly.Fail(what); }
  template <typename T>
  static void Free(std::vector<T>& values) {
    std::vector<T>().swap(values);
  }
  void Report(double fraction) const {
    if (_progress) _progress(fraction);
  }
  static std::string Number(std::int64_t number) { return StepAssembly::Number(number); }
  std::string UsageLabel(const Usage& usage) const { return _assembly.UsageLabel(usage); }
  std::vector<Usage>& Usages() { return _assembly.Usages(); }

  void AddProducts() {
    for (Facts::Product& product : _facts.products)
      _assembly.AddProduct(product.number, std::move(product.stepId), std::move(product.name));
    _shapes.resize(_facts.products.size());
    for (Facts::ExternalFile& file : _facts.externalFiles)
      _assembly.AddExternalFile(file.product, file.number, std::move(file.name));
  }

  // Each usage between the products read; one of a product definition of another file
  // is left out and noted, any other that lacks its products refused.
  void AddUsages() {
    _usageOf.assign(_facts.usages.size(), kNone);
    Usages().reserve(_facts.usages.size());
    for (std::size_t i = 0; i < _facts.usages.size(); ++i) {
      Facts::Usage& usage = _facts.usages[i];
      if (usage.father == kNone || usage.child == kNone) {
        Usage told;
        told.number = usage.number;
        told.stepId = usage.stepId;
        if (!usage.otherFile.empty()) {
          // An AP242 usage may name a product definition of another file.
          _assembly.Note(UsageLabel(told) + ": it uses " + usage.otherFile +
                         ", which is not read; the usage is left out");
          continue;
        }
        Fail(
            UsageLabel(told) + ": " +
            (usage.father == kNone ? "no using product definition" : "no used product definition"));
      }
      _usageOf[i] = _assembly.AddUsage(usage.number, std::move(usage.stepId), std::move(usage.name),
                                       usage.father, usage.child);
    }
  }

  // The index in the assembly of the usage that a definition is of; kNone for another.
  std::size_t UsageOf(const Facts::Definition& definition) const {
    if (definition.kind != Facts::Definition::Of::Relationship || definition.index == kNone)
      return kNone;
    return _usageOf[definition.index];
  }

  void LinkShapes() {
    // The placements of each usage, in the file's order, one list after the other.
    std::vector<std::pair<std::size_t, std::size_t>> placed;  // usage, placement
    placed.reserve(_facts.placements.size());
    for (const Facts::ShapeDefinition& sdr : _facts.shapeDefinitions) {
      if (sdr.representation == kNone || sdr.definition == kNone) continue;
      const Facts::Definition& definition = _facts.definitions[sdr.definition];
      if (definition.kind == Facts::Definition::Of::Product && definition.index != kNone) {
        _shapes[definition.index].push_back(sdr.representation);
        _ownerOf.emplace(sdr.representation, definition.index);
      } else if (definition.kind == Facts::Definition::Of::Relationship) {
        // A shape of the usage itself (it may hold the mapped item that places it).
        const std::size_t usage = UsageOf(definition);
        if (usage != kNone) _usageShapes.emplace(usage, sdr.representation);
      }
    }
    for (std::size_t p = 0; p < _facts.placements.size(); ++p) {
      const Facts::Placement& cdsr = _facts.placements[p];
      const Facts::Definition* shape =
          cdsr.definition == kNone ? nullptr : &_facts.definitions[cdsr.definition];
      const std::size_t usage = shape ? UsageOf(*shape) : kNone;
      if (usage != kNone) {
        placed.emplace_back(usage, p);
        continue;
      }
      // A placement of a usage that is left out places nothing, and says nothing more.
      if (shape && shape->kind == Facts::Definition::Of::Relationship && shape->index != kNone)
        continue;
      // A placement of nothing: what it was meant to place is placed without it.
      const std::string of = shape && !shape->of.empty()
                                 ? "is of " + shape->of + ", no assembly usage"
                                 : "names no assembly usage";
      _assembly.Note("the placement " + Number(cdsr.number) +
                     " (CONTEXT_DEPENDENT_SHAPE_REPRESENTATION): its product definition shape" +
                     (shape ? " " + Number(shape->number) : std::string()) + " " + of +
                     "; it places nothing");
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    _placementFirst.assign(Usages().size() + 1, 0);
    for (const auto& [usage, p] : placed) ++_placementFirst[usage + 1];
    for (std::size_t u = 0; u < Usages().size(); ++u) _placementFirst[u + 1] += _placementFirst[u];
    _placementList.reserve(placed.size());
    for (const auto& [usage, p] : placed) _placementList.push_back(p);
    for (const Facts::Relationship& link : _facts.relationships) {
      if (link.withTransformation || link.one == kNone || link.two == kNone) continue;
      _linked[link.one].push_back(link.two);
      _linked[link.two].push_back(link.one);
    }
  }

  PSLengthUnit UnitOf(std::size_t shape) {
    if (shape == kNone) return PSLengthUnit();
    const std::size_t context = _facts.representations[shape].context;
    if (context == kNone) return PSLengthUnit();
    auto found = _units.find(context);
    if (found == _units.end()) {
      std::size_t unreadable = kNone;
      found = _units.emplace(context, StepLengthUnit::Of(_facts, context, &unreadable)).first;
      // Without its size, lengths in the unit cannot be converted; taken as another unit,
      // they would be wrong by its factor.
      if (unreadable != kNone) {
        const Facts::Unit& unit = _facts.units[unreadable];
        const std::string name =
            unit.kind == Facts::Unit::Kind::Conversion ? unit.name : std::string();
        Fail("the length unit " + Number(unit.number) +
             (name.empty() ? "" : " (\"" + name + "\")") + ", of the representation context " +
             Number(_facts.contexts[context].number) +
             ", has no size that can be read (a conversion factor above 0, in a length unit); "
             "placements in it cannot be converted");
      }
    }
    return found->second;
  }

  // The factor that takes lengths of a representation to the document's unit.
  double ScaleOf(std::size_t shape) {
    const PSLengthUnit unit = UnitOf(shape);
    if (!(unit.metres > 0) || !(_unit.metres > 0)) return 1.0;
    return unit.metres / _unit.metres;
  }

  void ChooseUnit() {
    for (std::size_t root : _assembly.Roots())
      for (std::size_t shape : _shapes[root]) {
        _unit = UnitOf(shape);
        if (_unit.metres > 0) return;
      }
    for (const auto& shapes : _shapes)
      for (std::size_t shape : shapes) {
        _unit = UnitOf(shape);
        if (_unit.metres > 0) return;
      }
  }

  bool Owned(std::size_t shape) const { return _ownerOf.count(shape) != 0; }
  bool OwnedBy(std::size_t shape, std::size_t product) const {
    const auto owner = _ownerOf.find(shape);
    return owner != _ownerOf.end() && owner->second == product;
  }

  // Every representation of a product's shape: its own, and those tied to them by plain
  // relationships that belong to no other product.
  std::vector<std::size_t> ShapesOf(std::size_t product) const {
    std::vector<std::size_t> shapes = _shapes[product];
    std::set<std::size_t> seen(shapes.begin(), shapes.end());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const auto linked = _linked.find(shapes[i]);
      if (linked == _linked.end()) continue;
      for (std::size_t other : linked->second) {
        const auto owner = _ownerOf.find(other);
        if (owner != _ownerOf.end() && owner->second != product) continue;
        if (seen.insert(other).second) shapes.push_back(other);
      }
    }
    return shapes;
  }

  // Mapped items (by their index), each with the shape that holds it, in file order.
  using MappedItemList = std::vector<std::pair<std::size_t, std::size_t>>;
  // The mapped items of some shapes, by the product that owns the shape each maps.
  using MappedItemsByProduct = std::unordered_map<std::size_t, MappedItemList>;

  // The mapped items of shapes, by the product whose shape each maps, in file order: made
  // once for a set of shapes (an assembly's, or one representation), so that placing the
  // n usages of an assembly by its n mapped items reads each item once, not n times.
  MappedItemsByProduct MappedItems(const std::vector<std::size_t>& shapes) const {
    MappedItemsByProduct found;
    for (std::size_t shape : shapes)
      for (const Item& item : _facts.representations[shape].items) {
        if (item.kind != Item::Kind::Mapped) continue;
        const Facts::Mapped& mapped = _facts.mapped[item.index];
        if (mapped.map == kNone) continue;
        const auto owner = _ownerOf.find(_facts.maps[mapped.map].representation);
        if (owner != _ownerOf.end()) found[owner->second].emplace_back(item.index, shape);
      }
    return found;
  }

  // The mapped items of shape that map a shape of product, or null; read once per shape.
  const MappedItemList* MappedItemsOf(std::size_t shape, std::size_t product) {
    auto known = _mappedItemsOfShape.find(shape);
    if (known == _mappedItemsOfShape.end())
      known = _mappedItemsOfShape.emplace(shape, MappedItems({shape})).first;
    const auto found = known->second.find(product);
    return found == known->second.end() ? nullptr : &found->second;
  }

  // item 1 of a transformation lies in representation 1 and item 2 in representation 2;
  // the motion takes item 1 onto item 2.
  bool ItemMotion(const Item& one, std::size_t oneShape, const Item& two, std::size_t twoShape,
                  Motion& motion) {
    Motion from{}, to{};
    if (!MotionOf(_facts, one, ScaleOf(oneShape), from) ||
        !MotionOf(_facts, two, ScaleOf(twoShape), to))
      return false;
    motion = StepMotion::Compose(to, StepMotion::Inverse(from));
    return StepMotion::Finite(motion);
  }

  bool Operator(std::size_t index, std::size_t shape, const Usage& usage, Motion& motion) {
    const Facts::Operator& op = _facts.operators[index];
    switch (MotionOf(op, ScaleOf(shape), motion)) {
      case OperatorKind::Rigid:
        return true;
      case OperatorKind::NotRigid:
        Fail(UsageLabel(usage) + ": its placement " + Number(op.number) +
             " scales or mirrors the component; only rigid placements are read");
      case OperatorKind::Unreadable:
        break;
    }
    return false;
  }

  // The placement given by a context-dependent shape representation: a relationship with
  // a transformation from the component's shape (representation 1) to the assembly's
  // (representation 2). A file that swaps the two gets the inverse motion.
  bool PlaceByRelationship(const Usage& usage, const Facts::Placement& cdsr, Motion& motion) {
    if (cdsr.relationship == kNone) return false;
    const Facts::Relationship& relationship = _facts.relationships[cdsr.relationship];
    if (!relationship.withTransformation) return false;
    const std::size_t one = relationship.one, two = relationship.two;
    const bool swapped = OwnedBy(one, usage.father) && OwnedBy(two, usage.child);
    bool placed = false;
    if (relationship.transformation == Facts::Relationship::Transformation::Items) {
      const Facts::ItemTransformation& items = _facts.transformations[relationship.index];
      placed = ItemMotion(items.one, one, items.two, two, motion);
    } else if (relationship.transformation == Facts::Relationship::Transformation::Operator) {
      placed = Operator(relationship.index, two, usage, motion);
    }
    if (placed && swapped) motion = StepMotion::Inverse(motion);
    return placed && StepMotion::Finite(motion);
  }

  // The placement given by a mapped item: the component's shape, mapped from its origin
  // onto a target in the assembly's shape.
  bool PlaceByMappedItem(const Usage& usage, std::size_t index, std::size_t target,
                         Motion& motion) {
    const Facts::Mapped& mapped = _facts.mapped[index];
    const Facts::Map& map = _facts.maps[mapped.map];
    if (mapped.target.kind == Item::Kind::Operator) {
      Motion origin{};
      if (!Operator(mapped.target.index, target, usage, motion)) return false;
      if (MotionOf(_facts, map.origin, ScaleOf(map.representation), origin))
        motion = StepMotion::Compose(motion, StepMotion::Inverse(origin));
      return StepMotion::Finite(motion);
    }
    return ItemMotion(map.origin, map.representation, mapped.target, target, motion);
  }

  // The placements that the usage's context-dependent shape representations state, in
  // file order: the first readable one places it. Others that differ from it, or that
  // cannot be read, are told.
  bool PlaceByRelationships(Usage& usage, const Placements& all) {
    std::size_t used = kNone;
    std::vector<std::string> differing, unreadable;
    for (std::size_t p : all) {
      const Facts::Placement& cdsr = _facts.placements[p];
      Motion motion{};
      if (!PlaceByRelationship(usage, cdsr, motion)) {
        unreadable.push_back(Number(cdsr.number));
      } else if (used == kNone) {
        used = p;
        usage.motion = motion;
      } else if (!StepMotion::Same(motion, usage.motion)) {
        differing.push_back(Number(cdsr.number));
      }
    }
    if (used == kNone) return false;
    if (differing.empty() && unreadable.empty()) return true;
    const std::string first = Number(_facts.placements[used].number);
    if (!differing.empty())
      _assembly.Note(UsageLabel(usage) + ": its placement" + (differing.size() > 1 ? "s " : " ") +
                     List(differing) + (differing.size() > 1 ? " differ" : " differs") + " from " +
                     first + ", the first in the file, which places it");
    if (!unreadable.empty())
      _assembly.Note(UsageLabel(usage) + ": its placement" + (unreadable.size() > 1 ? "s " : " ") +
                     List(unreadable) + " could not be read; " + first + " places it");
    return true;
  }

  // Each usage placed by its context-dependent shape representations, or else by a mapped
  // item; one that is placed by neither is at the origin of its assembly, and told.
  void PlaceUsages() {
    std::vector<Usage>& usages = Usages();
    for (std::size_t i = 0; i < usages.size(); ++i) {
      Usage& usage = usages[i];
      const Placements cdsrs{_placementList.data() + _placementFirst[i],
                             _placementList.data() + _placementFirst[i + 1]};
      bool stated = !cdsrs.empty();
      if (PlaceByRelationships(usage, cdsrs) || PlaceByMappedItems(i, cdsrs, stated)) continue;
      usage.motion = StepMotion::kIdentity;
      // Nothing is put at the origin unsaid, but where no shape could be placed.
      if (stated)
        _assembly.Note(UsageLabel(usage) +
                       ": its placement could not be read; the component is placed at the "
                       "origin of its assembly");
      else if (!_shapes[usage.father].empty() || !_shapes[usage.child].empty())
        _assembly.Note(UsageLabel(usage) +
                       ": the file states no placement of it; the component is placed at "
                       "the origin of its assembly");
    }
  }

  // The mapped items that may place usage i: in its own shape and the shapes of its
  // placements that belong to no product first, then in its assembly's shapes. Of mapped
  // items shared by several usages of one component in one assembly, the k-th usage of
  // the pair in file order takes the k-th. stated becomes true when there is one.
  bool PlaceByMappedItems(std::size_t i, const Placements& cdsrs, bool& stated) {
    Usage& usage = Usages()[i];
    std::vector<std::size_t> own;
    const auto shape = _usageShapes.find(i);
    if (shape != _usageShapes.end()) own.push_back(shape->second);
    for (std::size_t p : cdsrs) {
      const std::size_t r = _facts.placements[p].relationship;
      if (r == kNone) continue;
      for (std::size_t side : {_facts.relationships[r].one, _facts.relationships[r].two})
        if (side != kNone && !Owned(side)) own.push_back(side);
    }
    for (std::size_t side : own)
      if (const MappedItemList* items = MappedItemsOf(side, usage.child)) {
        stated = true;
        return PlaceByMappedItem(usage, items->front().first, items->front().second, usage.motion);
      }
    auto known = _assemblyItems.find(usage.father);
    if (known == _assemblyItems.end())
      known = _assemblyItems.emplace(usage.father, MappedItems(ShapesOf(usage.father))).first;
    const std::size_t k = _mappedItemsTaken[{usage.father, usage.child}]++;
    const auto items = known->second.find(usage.child);
    if (items == known->second.end() || k >= items->second.size()) return false;
    stated = true;
    return PlaceByMappedItem(usage, items->second[k].first, items->second[k].second, usage.motion);
  }

  // Whether the product's shapes hold geometry: anything but placements and the mapped
  // items that place its components. Asked of the included products only, whose shapes
  // the document names.
  void MarkGeometry() {
    std::vector<StepAssembly::Product>& products = _assembly.Products();
    for (std::size_t i = 0; i < products.size(); ++i)
      if (products[i].included) products[i].hasGeometry = HasGeometry(i);
  }

  bool HasGeometry(std::size_t index) const {
    for (std::size_t shape : ShapesOf(index))
      for (const Item& item : _facts.representations[shape].items) {
        if (item.kind == Item::Kind::None || item.kind == Item::Kind::Axis ||
            item.kind == Item::Kind::Placement)
          continue;
        // A mapped item of another product's shape places a component.
        if (item.kind == Item::Kind::Mapped && _facts.mapped[item.index].map != kNone) {
          const auto owner =
              _ownerOf.find(_facts.maps[_facts.mapped[item.index].map].representation);
          if (owner != _ownerOf.end() && owner->second != index) continue;
        }
        return true;
      }
    return false;
  }

  void Release() {
    _facts = StepFacts();
    _shapes = {};
    _ownerOf = {};
    _usageShapes = {};
    _linked = {};
    _units = {};
    _mappedItemsOfShape = {};
    _assemblyItems = {};
    _mappedItemsTaken = {};
  }

  StepFacts _facts;
  const StepStructureRules::Progress& _progress;
  std::vector<StepAssembly::Shape>* _shapesOut;
  StepAssembly _assembly;

  // Of each product, by its index: its shape representations.
  std::vector<std::vector<std::size_t>> _shapes;
  // Of each usage of the facts: its index in the assembly, kNone when left out.
  std::vector<std::size_t> _usageOf;
  // Of representations: the product each belongs to, those tied to each, the length unit
  // of each context.
  std::unordered_map<std::size_t, std::size_t> _ownerOf;
  std::unordered_map<std::size_t, std::vector<std::size_t>> _linked;
  std::unordered_map<std::size_t, PSLengthUnit> _units;
  // Of usages, by their index in the assembly: their own shape, and their placements:
  // those of usage u are _placementList[_placementFirst[u]] up to that of u + 1.
  std::unordered_map<std::size_t, std::size_t> _usageShapes;
  std::vector<std::size_t> _placementFirst, _placementList;
  // Of the placing by mapped items: those of each shape of a usage's own and of each
  // assembly's shapes, and how many mapped items of each pair of assembly and component
  // the usages took.
  std::unordered_map<std::size_t, MappedItemsByProduct> _mappedItemsOfShape, _assemblyItems;
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> _mappedItemsTaken;
  PSLengthUnit _unit;
};

}  // namespace

ProductStructure StepStructureRules::Build(StepFacts facts, const std::string& origin,
                                           const Progress& progress,
                                           std::vector<StepAssembly::Shape>* shapes) {
  return Building(std::move(facts), origin, progress, shapes).Run();
}
