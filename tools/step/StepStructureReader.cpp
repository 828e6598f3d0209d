#include "StepStructureReader.h"

#include <Standard_Failure.hxx>
#include <StepAP214_AppliedDocumentReference.hxx>
#include <StepAP214_DocumentReferenceItem.hxx>
#include <StepAP214_HArray1OfDocumentReferenceItem.hxx>
#include <StepBasic_ConversionBasedUnit.hxx>
#include <StepBasic_DocumentFile.hxx>
#include <StepBasic_HArray1OfDocument.hxx>
#include <StepBasic_NamedUnit.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepBasic_ProductDefinitionOrReference.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepBasic_ProductDefinitionWithAssociatedDocuments.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_CartesianTransformationOperator3d.hxx>
#include <StepGeom_Direction.hxx>
#include <StepGeom_Placement.hxx>
#include <StepRepr_CharacterizedDefinition.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepRepr_ItemDefinedTransformation.hxx>
#include <StepRepr_MappedItem.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_PropertyDefinition.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepRepr_RepresentationRelationshipWithTransformation.hxx>
#include <StepRepr_RepresentedDefinition.hxx>
#include <StepRepr_ShapeRepresentationRelationship.hxx>
#include <StepRepr_Transformation.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TCollection_HAsciiString.hxx>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "StepAssembly.h"
#include "StepCheckList.h"
#include "StepLengthUnit.h"

namespace {

using Motion = StepMotion::Matrix;

std::string Text(const Handle(TCollection_HAsciiString) & text) {
  return text.IsNull() ? std::string() : std::string(text->ToCString());
}

bool Vector(const Handle(TColStd_HArray1OfReal) & values, std::array<double, 3>& out) {
  if (values.IsNull() || values->Length() < 3) return false;
  for (Standard_Integer i = 0; i < 3; ++i) {
    out[static_cast<std::size_t>(i)] = values->Value(values->Lower() + i);
    if (!std::isfinite(out[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

bool Direction(const Handle(StepGeom_Direction) & direction, std::array<double, 3>& out) {
  return !direction.IsNull() && Vector(direction->DirectionRatios(), out) &&
         StepMotion::Normalize(out);
}

// The location scaled into the document's unit as the translation of m; false when it
// passes the largest number.
bool Locate(Motion& m, const std::array<double, 3>& origin, double scale) {
  for (std::size_t r = 0; r < 3; ++r) m[4 * r + 3] = origin[r] * scale;
  return StepMotion::Finite(m);
}

// The motion that takes the global frame onto an axis placement, its location scaled
// into the document's unit. A direction that the placement states and that has none
// (all zero) makes it unreadable rather than be taken for the default: a rotation is
// never dropped unsaid.
bool MotionOf(const Handle(StepRepr_RepresentationItem) & item, double scale, Motion& m) {
  const Handle(StepGeom_Axis2Placement3d) placement =
      Handle(StepGeom_Axis2Placement3d)::DownCast(item);
  if (placement.IsNull() || placement->Location().IsNull()) return false;
  std::array<double, 3> origin{};
  if (!Vector(placement->Location()->Coordinates(), origin)) return false;
  std::array<double, 3> z{{0, 0, 1}}, x{{1, 0, 0}};
  if (placement->HasAxis() && !Direction(placement->Axis(), z)) return false;
  const bool hasX = placement->HasRefDirection();
  if (hasX && !Direction(placement->RefDirection(), x)) return false;
  m = StepMotion::Frame(z, hasX, x);
  return Locate(m, origin, scale);
}

// A Cartesian transformation operator, when it is a rigid motion.
enum class OperatorKind { Rigid, NotRigid, Unreadable };
OperatorKind MotionOf(const Handle(StepGeom_CartesianTransformationOperator3d) & op, double scale,
                      Motion& m) {
  if (op.IsNull() || op->LocalOrigin().IsNull()) return OperatorKind::Unreadable;
  std::array<double, 3> origin{};
  if (!Vector(op->LocalOrigin()->Coordinates(), origin)) return OperatorKind::Unreadable;
  if (op->HasScale() && std::fabs(op->Scale() - 1.0) > 1e-9) return OperatorKind::NotRigid;
  std::array<double, 3> x{{1, 0, 0}}, z{{0, 0, 1}}, y{{0, 1, 0}};
  if ((op->HasAxis1() && !Direction(op->Axis1(), x)) ||
      (op->HasAxis3() && !Direction(op->Axis3(), z)))
    return OperatorKind::Unreadable;
  const bool hasY = op->HasAxis2();
  if (hasY && !Direction(op->Axis2(), y)) return OperatorKind::Unreadable;
  m = StepMotion::Frame(z, true, x);
  // A stated second axis against the right-handed one is a mirror.
  if (hasY && m[1] * y[0] + m[5] * y[1] + m[9] * y[2] < 0) return OperatorKind::NotRigid;
  return Locate(m, origin, scale) ? OperatorKind::Rigid : OperatorKind::Unreadable;
}

using Key = const Standard_Transient*;

using Product = StepAssembly::Product;
using Usage = StepAssembly::Usage;

class Reading {
 public:
  Reading(const Handle(StepData_StepModel) & model, const std::string& origin,
          const StepStructureReader::Progress& progress)
      : _model(model), _progress(progress), _assembly(origin) {}

  // The entities the structure needs, the rules of StepAssembly between what the
  // entities tell.
  ProductStructure Run() {
    SortEntities();
    ReadUsages();
    Report(0.2);
    LinkShapes();
    LinkDocuments();
    _assembly.AssignReferenceIds();
    _assembly.RefuseCycles();
    _assembly.ChooseRoots();
    Report(0.4);
    ChooseUnit();
    PlaceUsages();
    Report(0.8);
    MarkGeometry();
    _assembly.NoteExternalFiles();
    _assembly.AssignUsageIds();
    ProductStructure document = _assembly.Document(_unit);
    Report(1.0);
    return document;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { _assembly.Fail(what); }
  void Report(double fraction) const {
    if (_progress) _progress(fraction);
  }
  static std::string Number(Standard_Integer number) { return StepAssembly::Number(number); }
  Standard_Integer FileNumber(const Handle(Standard_Transient) & entity) const {
    const Standard_Integer ident = _model->IdentLabel(entity);
    return ident > 0 ? ident : _model->Number(entity);
  }
  // "#66 (CONTEXT_DEPENDENT_SHAPE_REPRESENTATION)": an entity by its number and type.
  std::string Label(const Handle(Standard_Transient) & entity) const {
    return Number(FileNumber(entity)) + " (" + _model->TypeName(entity, Standard_False) + ")";
  }
  std::string UsageLabel(const Usage& usage) const { return _assembly.UsageLabel(usage); }
  std::vector<Product>& Products() { return _assembly.Products(); }
  std::vector<Usage>& Usages() { return _assembly.Usages(); }

  using Placements = std::vector<Handle(StepShape_ContextDependentShapeRepresentation)>;

  // What an entity is to the reading, by its type.
  enum class Role {
    Other,
    Definition,
    AssemblyUsage,
    ShapeDefinition,
    Placement,
    Link,
    DocumentReference
  };

  // Types are few and entities many (a large file holds a million): each type is
  // classified once.
  Role RoleOf(const Handle(Standard_Type) & type) {
    const auto known = _roles.find(type.get());
    if (known != _roles.end()) return known->second;
    Role role = Role::Other;
    if (type->SubType(STANDARD_TYPE(StepBasic_ProductDefinition)))
      role = Role::Definition;
    else if (type->SubType(STANDARD_TYPE(StepRepr_NextAssemblyUsageOccurrence)))
      role = Role::AssemblyUsage;
    else if (type->SubType(STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation)))
      role = Role::ShapeDefinition;
    else if (type->SubType(STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation)))
      role = Role::Placement;
    // The plain relationships tie the representations of one shape together (a part's
    // placements to its solid); those with a transformation place parts.
    else if (type->SubType(STANDARD_TYPE(StepRepr_RepresentationRelationship)) &&
             !type->SubType(STANDARD_TYPE(StepRepr_RepresentationRelationshipWithTransformation)))
      role = Role::Link;
    else if (type->SubType(STANDARD_TYPE(StepAP214_AppliedDocumentReference)))
      role = Role::DocumentReference;
    _roles.emplace(type.get(), role);
    return role;
  }

  // One pass over the entities: the products, as they come; the usages and what links
  // shapes to products, kept for the steps that follow.
  void SortEntities() {
    const Standard_Integer count = _model->NbEntities();
    for (Standard_Integer i = 1; i <= count; ++i) {
      const Handle(Standard_Transient)& entity = _model->Value(i);
      if (entity.IsNull()) continue;
      switch (RoleOf(entity->DynamicType())) {
        case Role::Other:
          break;
        case Role::Definition:
          AddProduct(entity);
          break;
        case Role::AssemblyUsage:
          _usageEntities.push_back(Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity));
          break;
        case Role::ShapeDefinition:
          _shapeDefinitions.push_back(
              Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(entity));
          break;
        case Role::Placement:
          _placements.push_back(
              Handle(StepShape_ContextDependentShapeRepresentation)::DownCast(entity));
          break;
        case Role::Link:
          _links.push_back(Handle(StepRepr_RepresentationRelationship)::DownCast(entity));
          break;
        case Role::DocumentReference:
          _documentReferences.push_back(
              Handle(StepAP214_AppliedDocumentReference)::DownCast(entity));
          break;
      }
    }
  }

  void AddProduct(const Handle(Standard_Transient) & entity) {
    const Handle(StepBasic_ProductDefinition) definition =
        Handle(StepBasic_ProductDefinition)::DownCast(entity);
    const Handle(StepBasic_ProductDefinitionFormation) formation = definition->Formation();
    const Handle(StepBasic_Product) of =
        formation.IsNull() ? Handle(StepBasic_Product)() : formation->OfProduct();
    std::string stepId, name;
    if (!of.IsNull()) {
      stepId = Text(of->Id());
      name = Text(of->Name());
    }
    const std::size_t product =
        _assembly.AddProduct(FileNumber(entity), std::move(stepId), std::move(name));
    _productOf[entity.get()] = product;
    _shapes.emplace_back();
    // A definition may name the files of its documents itself.
    const Handle(StepBasic_ProductDefinitionWithAssociatedDocuments) documented =
        Handle(StepBasic_ProductDefinitionWithAssociatedDocuments)::DownCast(entity);
    const Handle(StepBasic_HArray1OfDocument) documents =
        documented.IsNull() ? Handle(StepBasic_HArray1OfDocument)() : documented->DocIds();
    if (documents.IsNull()) return;
    for (Standard_Integer i = documents->Lower(); i <= documents->Upper(); ++i)
      AddExternalFile(product, documents->Value(i));
  }

  // A document that is a file, of the product: where its shape may be.
  void AddExternalFile(std::size_t product, const Handle(StepBasic_Document) & document) {
    const Handle(StepBasic_DocumentFile) file = Handle(StepBasic_DocumentFile)::DownCast(document);
    if (file.IsNull()) return;
    // The file's name is its id; some writers leave that empty and give the name.
    std::string name = Text(file->Id());
    if (name.empty()) name = Text(file->Name());
    _assembly.AddExternalFile(product, FileNumber(file), std::move(name));
  }

  // The document files that applied document references assign to product definitions.
  void LinkDocuments() {
    for (const Handle(StepAP214_AppliedDocumentReference) & reference : _documentReferences) {
      const Handle(StepAP214_HArray1OfDocumentReferenceItem) items = reference->Items();
      if (items.IsNull() || reference->AssignedDocument().IsNull()) continue;
      for (Standard_Integer i = items->Lower(); i <= items->Upper(); ++i) {
        const auto product = _productOf.find(items->Value(i).ProductDefinition().get());
        if (product != _productOf.end())
          AddExternalFile(product->second, reference->AssignedDocument());
      }
    }
  }

  // Each usage between the products read; one of a product definition of another file
  // is left out and noted, any other that lacks its products refused.
  void ReadUsages() {
    _usageOf.reserve(_usageEntities.size());
    Usages().reserve(_usageEntities.size());
    for (const Handle(StepRepr_NextAssemblyUsageOccurrence) & entity : _usageEntities) {
      Usage usage;
      usage.number = FileNumber(entity);
      usage.stepId = Text(entity->Id());
      const auto father = _productOf.find(entity->RelatingProductDefinition().get());
      const auto child = _productOf.find(entity->RelatedProductDefinition().get());
      if (father == _productOf.end() || child == _productOf.end()) {
        // An AP242 usage may name a product definition of another file.
        const std::string other = StepCheckList::OtherFileReference(_model, entity);
        if (!other.empty()) {
          _assembly.Note(UsageLabel(usage) + ": it uses " + other +
                         ", which is not read; the usage is left out");
          _leftOutUsages.insert(entity.get());
          continue;
        }
        Fail(UsageLabel(usage) + ": " +
             (father == _productOf.end() ? "no using product definition"
                                         : "no used product definition"));
      }
      _usageOf[entity.get()] =
          _assembly.AddUsage(usage.number, std::move(usage.stepId), Text(entity->Name()),
                             father->second, child->second);
    }
  }

  void LinkShapes() {
    for (const Handle(StepShape_ShapeDefinitionRepresentation) & sdr : _shapeDefinitions) {
      const Handle(StepRepr_Representation) shape = sdr->UsedRepresentation();
      const Handle(StepRepr_PropertyDefinition) property = sdr->Definition().PropertyDefinition();
      if (shape.IsNull() || property.IsNull()) continue;
      const StepRepr_CharacterizedDefinition defined = property->Definition();
      if (Handle(StepBasic_ProductDefinition) definition = defined.ProductDefinition()) {
        const auto product = _productOf.find(definition.get());
        if (product == _productOf.end()) continue;
        _shapes[product->second].push_back(shape);
        _ownerOf.emplace(shape.get(), product->second);
      } else if (Handle(StepBasic_ProductDefinitionRelationship) relationship =
                     defined.ProductDefinitionRelationship()) {
        // A shape of the usage itself (it may hold the mapped item that places it).
        const auto usage = _usageOf.find(relationship.get());
        if (usage != _usageOf.end()) _usageShapes.emplace(usage->second, shape);
      }
    }
    for (const Handle(StepShape_ContextDependentShapeRepresentation) & cdsr : _placements) {
      const Handle(StepRepr_ProductDefinitionShape) shape = cdsr->RepresentedProductRelation();
      const Handle(StepBasic_ProductDefinitionRelationship) relationship =
          shape.IsNull() ? Handle(StepBasic_ProductDefinitionRelationship)()
                         : shape->Definition().ProductDefinitionRelationship();
      const auto usage = _usageOf.find(relationship.get());
      if (usage != _usageOf.end()) {
        _placementsOf[usage->second].push_back(cdsr);
      } else if (relationship.IsNull() || _leftOutUsages.count(relationship.get()) == 0) {
        // A placement of nothing: what it was meant to place is placed without it.
        std::string of = "names no assembly usage";
        if (!shape.IsNull() && !shape->Definition().Value().IsNull())
          of = "is of " + Label(shape->Definition().Value()) + ", no assembly usage";
        _assembly.Note("the placement " + Label(cdsr) + ": its product definition shape" +
                       (shape.IsNull() ? std::string() : " " + Number(FileNumber(shape))) + " " +
                       of + "; it places nothing");
      }
    }
    for (const Handle(StepRepr_RepresentationRelationship) & link : _links) {
      const Handle(StepRepr_Representation) one = link->Rep1(), two = link->Rep2();
      if (one.IsNull() || two.IsNull()) continue;
      _linked[one.get()].push_back(two);
      _linked[two.get()].push_back(one);
    }
  }

  // A product is named by its product's id when no other product definition of the file
  // has the same; otherwise by that id and the definition's number ("nut#742").
  PSLengthUnit UnitOf(const Handle(StepRepr_Representation) & shape) {
    if (shape.IsNull()) return PSLengthUnit();
    const Handle(StepRepr_RepresentationContext) context = shape->ContextOfItems();
    if (context.IsNull()) return PSLengthUnit();
    auto found = _units.find(context.get());
    if (found == _units.end()) {
      Handle(StepBasic_NamedUnit) unreadable;
      found = _units.emplace(context.get(), StepLengthUnit::Of(context, &unreadable)).first;
      // Without its size, lengths in the unit cannot be converted; taken as another unit,
      // they would be wrong by its factor.
      if (!unreadable.IsNull()) {
        const Handle(StepBasic_ConversionBasedUnit) converted =
            Handle(StepBasic_ConversionBasedUnit)::DownCast(unreadable);
        const std::string name = converted.IsNull() ? std::string() : Text(converted->Name());
        Fail("the length unit " + Number(FileNumber(unreadable)) +
             (name.empty() ? "" : " (\"" + name + "\")") + ", of the representation context " +
             Number(FileNumber(context)) +
             ", has no size that can be read (a conversion factor above 0, in a length unit); "
             "placements in it cannot be converted");
      }
    }
    return found->second;
  }

  // The factor that takes lengths of a representation to the document's unit.
  double ScaleOf(const Handle(StepRepr_Representation) & shape) {
    const PSLengthUnit unit = UnitOf(shape);
    if (!(unit.metres > 0) || !(_unit.metres > 0)) return 1.0;
    return unit.metres / _unit.metres;
  }

  void ChooseUnit() {
    for (std::size_t root : _assembly.Roots())
      for (const Handle(StepRepr_Representation) & shape : _shapes[root]) {
        _unit = UnitOf(shape);
        if (_unit.metres > 0) return;
      }
    for (const auto& shapes : _shapes)
      for (const Handle(StepRepr_Representation) & shape : shapes) {
        _unit = UnitOf(shape);
        if (_unit.metres > 0) return;
      }
  }

  bool OwnedBy(const Handle(StepRepr_Representation) & shape, std::size_t product) const {
    const auto owner = _ownerOf.find(shape.get());
    return owner != _ownerOf.end() && owner->second == product;
  }

  // Every representation of a product's shape: its own, and those tied to them by plain
  // relationships that belong to no other product.
  std::vector<Handle(StepRepr_Representation)> ShapesOf(std::size_t product) const {
    std::vector<Handle(StepRepr_Representation)> shapes = _shapes[product];
    std::set<Key> seen;
    for (const auto& shape : shapes) seen.insert(shape.get());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const auto linked = _linked.find(shapes[i].get());
      if (linked == _linked.end()) continue;
      for (const Handle(StepRepr_Representation) & other : linked->second) {
        const auto owner = _ownerOf.find(other.get());
        if (owner != _ownerOf.end() && owner->second != product) continue;
        if (seen.insert(other.get()).second) shapes.push_back(other);
      }
    }
    return shapes;
  }

  // Mapped items, each with the shape that holds it, in file order.
  using MappedItemList =
      std::vector<std::pair<Handle(StepRepr_MappedItem), Handle(StepRepr_Representation)>>;
  // The mapped items of some shapes, by the product that owns the shape each maps.
  using MappedItemsByProduct = std::unordered_map<std::size_t, MappedItemList>;

  // The mapped items of shapes, by the product whose shape each maps, in file order: made
  // once for a set of shapes (an assembly's, or one representation), so that placing the
  // n usages of an assembly by its n mapped items reads each item once, not n times.
  MappedItemsByProduct MappedItems(
      const std::vector<Handle(StepRepr_Representation)>& shapes) const {
    MappedItemsByProduct found;
    for (const Handle(StepRepr_Representation) & shape : shapes) {
      const Handle(StepRepr_HArray1OfRepresentationItem) items = shape->Items();
      if (items.IsNull()) continue;
      for (Standard_Integer i = items->Lower(); i <= items->Upper(); ++i) {
        const Handle(StepRepr_MappedItem) mapped =
            Handle(StepRepr_MappedItem)::DownCast(items->Value(i));
        if (mapped.IsNull() || mapped->MappingSource().IsNull()) continue;
        const auto owner = _ownerOf.find(mapped->MappingSource()->MappedRepresentation().get());
        if (owner != _ownerOf.end()) found[owner->second].emplace_back(mapped, shape);
      }
    }
    return found;
  }

  // The mapped items of shape that map a shape of product, or null; read once per shape.
  const MappedItemList* MappedItemsOf(const Handle(StepRepr_Representation) & shape,
                                      std::size_t product) {
    auto known = _mappedItemsOfShape.find(shape.get());
    if (known == _mappedItemsOfShape.end())
      known = _mappedItemsOfShape.emplace(shape.get(), MappedItems({shape})).first;
    const auto found = known->second.find(product);
    return found == known->second.end() ? nullptr : &found->second;
  }

  // item 1 of a transformation lies in representation 1 and item 2 in representation 2;
  // the motion takes item 1 onto item 2.
  bool ItemMotion(const Handle(StepRepr_RepresentationItem) & one,
                  const Handle(StepRepr_Representation) & oneShape,
                  const Handle(StepRepr_RepresentationItem) & two,
                  const Handle(StepRepr_Representation) & twoShape, Motion& motion) {
    Motion from{}, to{};
    if (!MotionOf(one, ScaleOf(oneShape), from) || !MotionOf(two, ScaleOf(twoShape), to))
      return false;
    motion = StepMotion::Compose(to, StepMotion::Inverse(from));
    return StepMotion::Finite(motion);
  }

  bool Operator(const Handle(StepGeom_CartesianTransformationOperator3d) & op,
                const Handle(StepRepr_Representation) & shape, const Usage& usage, Motion& motion) {
    switch (MotionOf(op, ScaleOf(shape), motion)) {
      case OperatorKind::Rigid:
        return true;
      case OperatorKind::NotRigid:
        Fail(UsageLabel(usage) + ": its placement " + Number(FileNumber(op)) +
             " scales or mirrors the component; only rigid placements are read");
      case OperatorKind::Unreadable:
        break;
    }
    return false;
  }

  // The placement given by a context-dependent shape representation: a relationship with
  // a transformation from the component's shape (representation 1) to the assembly's
  // (representation 2). A file that swaps the two gets the inverse motion.
  bool PlaceByRelationship(const Usage& usage,
                           const Handle(StepShape_ContextDependentShapeRepresentation) & cdsr,
                           Motion& motion) {
    const Handle(StepRepr_RepresentationRelationshipWithTransformation) relationship =
        Handle(StepRepr_RepresentationRelationshipWithTransformation)::DownCast(
            cdsr->RepresentationRelation());
    if (relationship.IsNull()) return false;
    const Handle(StepRepr_Representation) one = relationship->Rep1(), two = relationship->Rep2();
    const bool swapped = OwnedBy(one, usage.father) && OwnedBy(two, usage.child);
    const StepRepr_Transformation transformation = relationship->TransformationOperator();
    bool placed = false;
    if (Handle(StepRepr_ItemDefinedTransformation) items =
            transformation.ItemDefinedTransformation()) {
      placed = ItemMotion(items->TransformItem1(), one, items->TransformItem2(), two, motion);
    } else if (Handle(StepGeom_CartesianTransformationOperator3d) op = Handle(
                   StepGeom_CartesianTransformationOperator3d)::DownCast(transformation.Value())) {
      placed = Operator(op, two, usage, motion);
    }
    if (placed && swapped) motion = StepMotion::Inverse(motion);
    return placed && StepMotion::Finite(motion);
  }

  // The placement given by a mapped item: the component's shape, mapped from its origin
  // onto a target in the assembly's shape.
  bool PlaceByMappedItem(const Usage& usage, const Handle(StepRepr_MappedItem) & mapped,
                         const Handle(StepRepr_Representation) & target, Motion& motion) {
    const Handle(StepRepr_RepresentationMap) map = mapped->MappingSource();
    const Handle(StepRepr_RepresentationItem) to = mapped->MappingTarget();
    if (Handle(StepGeom_CartesianTransformationOperator3d) op =
            Handle(StepGeom_CartesianTransformationOperator3d)::DownCast(to)) {
      Motion origin{};
      if (!Operator(op, target, usage, motion)) return false;
      if (MotionOf(map->MappingOrigin(), ScaleOf(map->MappedRepresentation()), origin))
        motion = StepMotion::Compose(motion, StepMotion::Inverse(origin));
      return StepMotion::Finite(motion);
    }
    return ItemMotion(map->MappingOrigin(), map->MappedRepresentation(), to, target, motion);
  }

  // The placements that the usage's context-dependent shape representations state, in
  // file order: the first readable one places it. Others that differ from it, or that
  // cannot be read, are told.
  bool PlaceByRelationships(Usage& usage, const Placements& all) {
    const Handle(StepShape_ContextDependentShapeRepresentation)* used = nullptr;
    std::vector<std::string> differing, unreadable;
    for (const auto& cdsr : all) {
      Motion motion{};
      if (!PlaceByRelationship(usage, cdsr, motion)) {
        unreadable.push_back(Number(FileNumber(cdsr)));
      } else if (!used) {
        used = &cdsr;
        usage.motion = motion;
      } else if (!StepMotion::Same(motion, usage.motion)) {
        differing.push_back(Number(FileNumber(cdsr)));
      }
    }
    if (!used) return false;
    if (differing.empty() && unreadable.empty()) return true;
    const std::string first = Number(FileNumber(*used));
    const auto list = [](const std::vector<std::string>& numbers) {
      std::string text;
      for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + numbers[i];
      return text;
    };
    if (!differing.empty())
      _assembly.Note(UsageLabel(usage) + ": its placement" + (differing.size() > 1 ? "s " : " ") +
                     list(differing) + (differing.size() > 1 ? " differ" : " differs") + " from " +
                     first + ", the first in the file, which places it");
    if (!unreadable.empty())
      _assembly.Note(UsageLabel(usage) + ": its placement" + (unreadable.size() > 1 ? "s " : " ") +
                     list(unreadable) + " could not be read; " + first + " places it");
    return true;
  }

  // Each usage placed by its context-dependent shape representations, or else by a mapped
  // item; one that is placed by neither is at the origin of its assembly, and told.
  void PlaceUsages() {
    const Placements none;
    std::vector<Usage>& usages = Usages();
    for (std::size_t i = 0; i < usages.size(); ++i) {
      Usage& usage = usages[i];
      const auto found = _placementsOf.find(i);
      const Placements& cdsrs = found == _placementsOf.end() ? none : found->second;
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
    std::vector<Handle(StepRepr_Representation)> own;
    const auto shape = _usageShapes.find(i);
    if (shape != _usageShapes.end()) own.push_back(shape->second);
    for (const auto& cdsr : cdsrs) {
      if (cdsr->RepresentationRelation().IsNull()) continue;
      for (const auto& side :
           {cdsr->RepresentationRelation()->Rep1(), cdsr->RepresentationRelation()->Rep2()})
        if (!side.IsNull() && _ownerOf.count(side.get()) == 0) own.push_back(side);
    }
    for (const auto& side : own)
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
    std::vector<Product>& products = Products();
    for (std::size_t i = 0; i < products.size(); ++i)
      if (products[i].included) products[i].hasGeometry = HasGeometry(i);
  }

  bool HasGeometry(std::size_t index) const {
    for (const Handle(StepRepr_Representation) & shape : ShapesOf(index)) {
      const Handle(StepRepr_HArray1OfRepresentationItem) items = shape->Items();
      if (items.IsNull()) continue;
      for (Standard_Integer i = items->Lower(); i <= items->Upper(); ++i) {
        const Handle(StepRepr_RepresentationItem)& item = items->Value(i);
        if (item.IsNull() || item->IsKind(STANDARD_TYPE(StepGeom_Placement))) continue;
        const Handle(StepRepr_MappedItem) mapped = Handle(StepRepr_MappedItem)::DownCast(item);
        // A mapped item of another product's shape places a component.
        if (!mapped.IsNull() && !mapped->MappingSource().IsNull()) {
          const auto owner = _ownerOf.find(mapped->MappingSource()->MappedRepresentation().get());
          if (owner != _ownerOf.end() && owner->second != index) continue;
        }
        return true;
      }
    }
    return false;
  }

  const Handle(StepData_StepModel) & _model;
  const StepStructureReader::Progress& _progress;
  StepAssembly _assembly;

  // Of each product, by its index: its shape representations.
  std::vector<std::vector<Handle(StepRepr_Representation)>> _shapes;
  std::unordered_map<Key, std::size_t> _productOf, _usageOf, _ownerOf;
  std::vector<Handle(StepRepr_NextAssemblyUsageOccurrence)> _usageEntities;
  std::vector<Handle(StepShape_ShapeDefinitionRepresentation)> _shapeDefinitions;
  Placements _placements;
  std::vector<Handle(StepRepr_RepresentationRelationship)> _links;
  std::vector<Handle(StepAP214_AppliedDocumentReference)> _documentReferences;
  std::unordered_map<Key, std::vector<Handle(StepRepr_Representation)>> _linked;
  std::unordered_map<std::size_t, Placements> _placementsOf;
  std::unordered_set<Key> _leftOutUsages;  // of another file's product definitions
  std::unordered_map<std::size_t, Handle(StepRepr_Representation)> _usageShapes;
  std::unordered_map<Key, PSLengthUnit> _units;
  // Of the placing by mapped items: those of each assembly's shapes and of each shape of a
  // usage's own, and how many mapped items of each pair of assembly and component the
  // usages took.
  std::unordered_map<std::size_t, MappedItemsByProduct> _assemblyItems;
  std::unordered_map<Key, MappedItemsByProduct> _mappedItemsOfShape;
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> _mappedItemsTaken;
  std::unordered_map<const Standard_Type*, Role> _roles;
  PSLengthUnit _unit;
};

}  // namespace

ProductStructure StepStructureReader::Read(const Handle(StepData_StepModel) & model,
                                           const std::string& origin, const Progress& progress) {
  return Reading(model, origin, progress).Run();
}
