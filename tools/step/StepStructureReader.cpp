/*
 * Walks the entities of a parsed STEP model and turns those that matter to the product structure
 * into flat tables of facts, which link to one another by index instead of by handle. One pass
 * sorts the entities by type, adding products and representation relationships at once and keeping
 * the others in lists. The usages are read next, then the documents, and last the shape
 * definitions and placements, because these look up products and usages by handle.
 * Representations, items, contexts and units are not sorted; they are reached through the entities
 * that refer to them. A hash table for each kind of fact makes an entity met twice yield the same
 * index, and also ends loops in the data. The finished facts go to StepStructureRules, which
 * decides what to note or refuse.
 */
#include "StepStructureReader.h"

#include <StepAP214_AppliedDocumentReference.hxx>
#include <StepAP214_DocumentReferenceItem.hxx>
#include <StepAP214_HArray1OfDocumentReferenceItem.hxx>
#include <StepBasic_ConversionBasedUnit.hxx>
#include <StepBasic_ConversionBasedUnitAndLengthUnit.hxx>
#include <StepBasic_DocumentFile.hxx>
#include <StepBasic_HArray1OfDocument.hxx>
#include <StepBasic_HArray1OfNamedUnit.hxx>
#include <StepBasic_LengthUnit.hxx>
#include <StepBasic_MeasureWithUnit.hxx>
#include <StepBasic_NamedUnit.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepBasic_ProductDefinitionWithAssociatedDocuments.hxx>
#include <StepBasic_SiUnit.hxx>
#include <StepBasic_SiUnitAndLengthUnit.hxx>
#include <StepBasic_Unit.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_CartesianTransformationOperator3d.hxx>
#include <StepGeom_Direction.hxx>
#include <StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx.hxx>
#include <StepGeom_GeometricRepresentationContextAndGlobalUnitAssignedContext.hxx>
#include <StepGeom_Placement.hxx>
#include <StepRepr_CharacterizedDefinition.hxx>
#include <StepRepr_GlobalUnitAssignedContext.hxx>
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
#include <StepRepr_Transformation.hxx>
#include <StepShape_ContextDependentShapeRepresentation.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TCollection_HAsciiString.hxx>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "StepCheckList.h"
#include "StepFacts.h"
#include "StepMotion.h"
#include "StepStructureRules.h"

namespace {

using Facts = StepFacts;
using Item = StepFacts::Item;
using Key = const Standard_Transient*;
// Stands in the facts for a link that is absent: a null handle, or an entity that has no fact of
// the kind sought.
constexpr std::size_t kNone = StepFacts::kNone;

// A null string and an empty one come out the same, so callers test for empty alone.
std::string Text(const Handle(TCollection_HAsciiString) & text) {
  return text.IsNull() ? std::string() : std::string(text->ToCString());
}

// Takes the first three values, counted from the array's own lower bound: with a lower bound of 1
// it reads values 1, 2 and 3. A shorter array or a value that is not finite gives false, and out
// may then be partly written, so it counts only after true.
bool Vector(const Handle(TColStd_HArray1OfReal) & values, std::array<double, 3>& out) {
  if (values.IsNull() || values->Length() < 3) return false;
  for (Standard_Integer i = 0; i < 3; ++i) {
    out[static_cast<std::size_t>(i)] = values->Value(values->Lower() + i);
    if (!std::isfinite(out[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

bool Located(const Handle(StepGeom_CartesianPoint) & point, std::array<double, 3>& out) {
  return !point.IsNull() && Vector(point->Coordinates(), out);
}

// Keeps apart a direction that the file leaves out and one that it states but that cannot be used.
// The rules replace the first by a default axis and treat the second as an unreadable placement,
// so merging the two flags would drop a rotation silently.
Facts::Vector DirectionOf(bool stated, const Handle(StepGeom_Direction) & direction) {
  Facts::Vector found;
  found.stated = stated;
  // The order of the tests matters: the values are normalized only once all three have been filled
  // in.
  found.usable = stated && !direction.IsNull() &&
                 Vector(direction->DirectionRatios(), found.values) &&
                 StepMotion::Normalize(found.values);
  return found;
}

// The combined classes are tested by name because in Open CASCADE they derive from the SI or the
// conversion-based unit, not from the length unit. The unit must not be null.
bool IsLength(const Handle(StepBasic_NamedUnit) & unit) {
  return unit->IsKind(STANDARD_TYPE(StepBasic_SiUnitAndLengthUnit)) ||
         unit->IsKind(STANDARD_TYPE(StepBasic_ConversionBasedUnitAndLengthUnit)) ||
         unit->IsKind(STANDARD_TYPE(StepBasic_LengthUnit));
}

// Finds the units that a context assigns. Two of the context classes hold the unit assignment as a
// part, so a cast of the context itself to the assignment would miss them; the third case is a
// context that is the assignment. assigns tells only that the context is of such a class: the
// array may still be null, which ContextOf checks.
Handle(StepBasic_HArray1OfNamedUnit)
    UnitsOf(const Handle(StepRepr_RepresentationContext) & context, bool& assigns) {
  assigns = true;
  if (Handle(StepGeom_GeometricRepresentationContextAndGlobalUnitAssignedContext) units = Handle(
          StepGeom_GeometricRepresentationContextAndGlobalUnitAssignedContext)::DownCast(context)) {
    const Handle(StepRepr_GlobalUnitAssignedContext) assigned = units->GlobalUnitAssignedContext();
    return assigned.IsNull() ? Handle(StepBasic_HArray1OfNamedUnit)() : assigned->Units();
  }
  if (Handle(StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx) units = Handle(
          StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx)::DownCast(context)) {
    const Handle(StepRepr_GlobalUnitAssignedContext) assigned = units->GlobalUnitAssignedContext();
    return assigned.IsNull() ? Handle(StepBasic_HArray1OfNamedUnit)() : assigned->Units();
  }
  if (Handle(StepRepr_GlobalUnitAssignedContext) assigned =
          Handle(StepRepr_GlobalUnitAssignedContext)::DownCast(context))
    return assigned->Units();
  assigns = false;
  return Handle(StepBasic_HArray1OfNamedUnit)();
}

// The facts of a model's entities: each kind of entity that the structure needs, made
// once per entity and found again by its handle.
class Reading {
 public:
  // The handle is kept by reference, not copied, so the caller's handle must outlive this object.
  explicit Reading(const Handle(StepData_StepModel) & model) : _model(model) {}

  // The order is fixed. A usage may stand in the file before the products it joins, so all
  // products are indexed before usages are read; and DefinitionOf remembers its first answer, so a
  // definition read before the usages would keep kNone for good.
  StepFacts Run() {
    SortEntities();
    ReadUsages();
    LinkDocuments();
    for (const Handle(StepShape_ShapeDefinitionRepresentation) & sdr : _shapeDefinitions) {
      Facts::ShapeDefinition fact;
      fact.representation = RepresentationOf(sdr->UsedRepresentation());
      fact.definition = DefinitionOf(sdr->Definition().PropertyDefinition());
      _facts.shapeDefinitions.push_back(fact);
    }
    for (const Handle(StepShape_ContextDependentShapeRepresentation) & cdsr : _placements) {
      Facts::Placement fact;
      fact.number = FileNumber(cdsr);
      fact.relationship = RelationshipOf(cdsr->RepresentationRelation());
      fact.definition = DefinitionOf(cdsr->RepresentedProductRelation());
      _facts.placements.push_back(fact);
    }
    // The facts are moved out while the hash tables still hold indexes into them, so Run can be
    // called once only.
    return std::move(_facts);
  }

 private:
  // The number written in the file, such as 25 for #25, so that messages can be checked against
  // the text. An entity without one gets its position in the model instead.
  std::int64_t FileNumber(const Handle(Standard_Transient) & entity) const {
    const Standard_Integer ident = _model->IdentLabel(entity);
    return ident > 0 ? ident : _model->Number(entity);
  }
  // "#25 (PRODUCT_DEFINITION)": an entity by its number and type.
  std::string Label(const Handle(Standard_Transient) & entity) const {
    return "#" + std::to_string(FileNumber(entity)) + " (" +
           _model->TypeName(entity, Standard_False) + ")";
  }

  // What an entity is to the reading, by its type.
  enum class Role {
    // Skipped by the pass, but not necessarily unread: items, contexts and units fall here and are
    // reached from the entities that refer to them.
    Other,
    Definition,
    AssemblyUsage,
    ShapeDefinition,
    Placement,
    Relationship,
    DocumentReference
  };

  // Types are few and entities many (a large file holds a million): each type is
  // classified once.
  Role RoleOf(const Handle(Standard_Type) & type) {
    // Keyed by the type descriptor, which all entities of one type share, so the chain of subtype
    // tests below runs once per type.
    const auto known = _roles.find(type.get());
    if (known != _roles.end()) return known->second;
    Role role = Role::Other;
    // SubType also accepts derived types. A product definition with associated documents is
    // therefore a Definition too, and AddProduct relies on this to find its documents.
    if (type->SubType(STANDARD_TYPE(StepBasic_ProductDefinition)))
      role = Role::Definition;
    else if (type->SubType(STANDARD_TYPE(StepRepr_NextAssemblyUsageOccurrence)))
      role = Role::AssemblyUsage;
    else if (type->SubType(STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation)))
      role = Role::ShapeDefinition;
    else if (type->SubType(STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation)))
      role = Role::Placement;
    else if (type->SubType(STANDARD_TYPE(StepRepr_RepresentationRelationship)))
      role = Role::Relationship;
    else if (type->SubType(STANDARD_TYPE(StepAP214_AppliedDocumentReference)))
      role = Role::DocumentReference;
    _roles.emplace(type.get(), role);
    return role;
  }

  // One pass over the entities: the products and the representation relationships, as
  // they come; the usages and what links shapes to products, kept for the steps that
  // follow.
  void SortEntities() {
    // Entities of the model are numbered from 1 up to and including count.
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
          // Kept for later, since its two product definitions may come further on in the file.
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
        case Role::Relationship:
          // The index returned is not needed here. Relationships that no placement names must
          // become facts as well, because the rules use the plain ones to tie representations to a
          // product's shape.
          RelationshipOf(Handle(StepRepr_RepresentationRelationship)::DownCast(entity));
          break;
        case Role::DocumentReference:
          _documentReferences.push_back(
              Handle(StepAP214_AppliedDocumentReference)::DownCast(entity));
          break;
      }
    }
  }

  // Makes one product for each product definition, so two definitions of the same product give two
  // facts with the same id and name. Where the formation or its product is missing, both texts
  // stay empty and the product is still added, so usages can find it.
  void AddProduct(const Handle(Standard_Transient) & entity) {
    const Handle(StepBasic_ProductDefinition) definition =
        Handle(StepBasic_ProductDefinition)::DownCast(entity);
    const Handle(StepBasic_ProductDefinitionFormation) formation = definition->Formation();
    const Handle(StepBasic_Product) of =
        formation.IsNull() ? Handle(StepBasic_Product)() : formation->OfProduct();
    Facts::Product product;
    product.number = FileNumber(entity);
    if (!of.IsNull()) {
      product.stepId = Text(of->Id());
      product.name = Text(of->Name());
    }
    // Taken before the push, so it is the place the new product will have; _productOf and the
    // external files below refer to the product by it.
    const std::size_t index = _facts.products.size();
    _productOf[entity.get()] = index;
    _facts.products.push_back(std::move(product));
    // A definition may name the files of its documents itself.
    const Handle(StepBasic_ProductDefinitionWithAssociatedDocuments) documented =
        Handle(StepBasic_ProductDefinitionWithAssociatedDocuments)::DownCast(entity);
    const Handle(StepBasic_HArray1OfDocument) documents =
        documented.IsNull() ? Handle(StepBasic_HArray1OfDocument)() : documented->DocIds();
    if (documents.IsNull()) return;
    // These arrays carry their own bounds, so loops run from Lower to Upper inclusive.
    for (Standard_Integer i = documents->Lower(); i <= documents->Upper(); ++i)
      AddExternalFile(index, documents->Value(i));
  }

  // A document that is a file, of the product: where its shape may be.
  void AddExternalFile(std::size_t product, const Handle(StepBasic_Document) & document) {
    // Documents that are not files are passed over without a note.
    const Handle(StepBasic_DocumentFile) file = Handle(StepBasic_DocumentFile)::DownCast(document);
    if (file.IsNull()) return;
    // The file's name is its id; some writers leave that empty and give the name.
    std::string name = Text(file->Id());
    if (name.empty()) name = Text(file->Name());
    // Duplicates are not dropped: a file named both by the definition and by an applied reference
    // is added twice.
    _facts.externalFiles.push_back({product, FileNumber(file), std::move(name)});
  }

  // The document files that applied document references assign to product definitions.
  void LinkDocuments() {
    for (const Handle(StepAP214_AppliedDocumentReference) & reference : _documentReferences) {
      const Handle(StepAP214_HArray1OfDocumentReferenceItem) items = reference->Items();
      if (items.IsNull() || reference->AssignedDocument().IsNull()) continue;
      for (Standard_Integer i = items->Lower(); i <= items->Upper(); ++i) {
        // An item that refers to something other than a product definition gives a null handle
        // here, which ProductOf answers with kNone.
        const std::size_t product = ProductOf(items->Value(i).ProductDefinition());
        if (product != kNone) AddExternalFile(product, reference->AssignedDocument());
      }
    }
  }

  // Null is a valid question: the pass skips null entities, so null is never a key and the answer
  // is kNone. The answer is final only after SortEntities.
  std::size_t ProductOf(const Handle(Standard_Transient) & entity) const {
    const auto found = _productOf.find(entity.get());
    return found == _productOf.end() ? kNone : found->second;
  }

  void ReadUsages() {
    for (const Handle(StepRepr_NextAssemblyUsageOccurrence) & entity : _usageEntities) {
      Facts::Usage usage;
      usage.number = FileNumber(entity);
      usage.stepId = Text(entity->Id());
      usage.name = Text(entity->Name());
      usage.father = ProductOf(entity->RelatingProductDefinition());
      usage.child = ProductOf(entity->RelatedProductDefinition());
      // A usage that lacks a product is kept, not dropped. The rules leave it out with a note when
      // otherFile has text and refuse the whole structure when it is empty.
      if (usage.father == kNone || usage.child == kNone)
        usage.otherFile = StepCheckList::OtherFileReference(_model, entity);
      // Every usage gets an index, even one the rules will leave out, so that its placements can
      // be recognized as belonging to it and passed over quietly.
      _usageOf[entity.get()] = _facts.usages.size();
      _facts.usages.push_back(std::move(usage));
    }
  }

  // Tells what a property definition describes: a product, a usage or something else. It relies on
  // _productOf and _usageOf being complete.
  std::size_t DefinitionOf(const Handle(StepRepr_PropertyDefinition) & property) {
    if (property.IsNull()) return kNone;
    const auto known = _definitionOf.find(property.get());
    if (known != _definitionOf.end()) return known->second;
    Facts::Definition fact;
    fact.number = FileNumber(property);
    const StepRepr_CharacterizedDefinition defined = property->Definition();
    if (Handle(StepBasic_ProductDefinition) definition = defined.ProductDefinition()) {
      fact.kind = Facts::Definition::Of::Product;
      fact.index = ProductOf(definition);
    } else if (Handle(StepBasic_ProductDefinitionRelationship) relationship =
                   defined.ProductDefinitionRelationship()) {
      fact.kind = Facts::Definition::Of::Relationship;
      const auto usage = _usageOf.find(relationship.get());
      // A product relationship that is not an assembly usage keeps the kind Relationship with
      // index kNone; the rules then note that its placement places nothing.
      fact.index = usage == _usageOf.end() ? kNone : usage->second;
    } else if (!defined.Value().IsNull()) {
      fact.kind = Facts::Definition::Of::Other;
    }
    // The label is used in the rules' note about a placement that is of no assembly usage.
    if (!defined.Value().IsNull()) fact.of = Label(defined.Value());
    _definitionOf.emplace(property.get(), _facts.definitions.size());
    _facts.definitions.push_back(std::move(fact));
    return _facts.definitions.size() - 1;
  }

  // Reached from the pass and again from the placements; the second call finds the first one's
  // fact. The fact can be appended when complete, since representations and items never lead back
  // to a relationship.
  std::size_t RelationshipOf(const Handle(StepRepr_RepresentationRelationship) & relationship) {
    if (relationship.IsNull()) return kNone;
    const auto known = _relationshipOf.find(relationship.get());
    if (known != _relationshipOf.end()) return known->second;
    Facts::Relationship fact;
    fact.one = RepresentationOf(relationship->Rep1());
    fact.two = RepresentationOf(relationship->Rep2());
    if (Handle(StepRepr_RepresentationRelationshipWithTransformation) with =
            Handle(StepRepr_RepresentationRelationshipWithTransformation)::DownCast(relationship)) {
      // Set even when the operator below is of no known kind. The rules then count the placement
      // as unreadable, and do not mistake the relationship for a plain tie between two shapes.
      fact.withTransformation = true;
      const StepRepr_Transformation transformation = with->TransformationOperator();
      if (Handle(StepRepr_ItemDefinedTransformation) items =
              transformation.ItemDefinedTransformation()) {
        fact.transformation = Facts::Relationship::Transformation::Items;
        // Reading the two items adds no transformation, so the size taken here is still the index
        // of the pair pushed below.
        fact.index = _facts.transformations.size();
        _facts.transformations.push_back(
            {ItemOf(items->TransformItem1()), ItemOf(items->TransformItem2())});
      } else if (Handle(StepGeom_CartesianTransformationOperator3d) op =
                     Handle(StepGeom_CartesianTransformationOperator3d)::DownCast(
                         transformation.Value())) {
        fact.transformation = Facts::Relationship::Transformation::Operator;
        fact.index = OperatorOf(op);
      }
    }
    _relationshipOf.emplace(relationship.get(), _facts.relationships.size());
    _facts.relationships.push_back(fact);
    return _facts.relationships.size() - 1;
  }

  // Reserves the fact's place first and fills it last, since its items can lead to other
  // representations. If this one gets index 0 and holds a mapped item of another, that other
  // becomes index 1 and is complete before 0 is filled. An item that leads back here gets index 0
  // from the table, which ends the loop.
  std::size_t RepresentationOf(const Handle(StepRepr_Representation) & representation) {
    if (representation.IsNull()) return kNone;
    const auto known = _representationOf.find(representation.get());
    if (known != _representationOf.end()) return known->second;
    const std::size_t index = _facts.representations.size();
    _representationOf.emplace(representation.get(), index);
    _facts.representations.emplace_back();
    // Items may map this representation again: the fact is found before it is done.
    std::vector<Item> items;
    const Handle(StepRepr_HArray1OfRepresentationItem) list = representation->Items();
    if (!list.IsNull())
      for (Standard_Integer i = list->Lower(); i <= list->Upper(); ++i)
        items.push_back(ItemOf(list->Value(i)));
    const std::size_t context = ContextOf(representation->ContextOfItems());
    // Written through the index, not through a reference taken earlier: reading the items may have
    // grown the vector and moved its elements.
    _facts.representations[index].items = std::move(items);
    _facts.representations[index].context = context;
    return index;
  }

  // Sorts an item into the few kinds that placing needs and reads the details of those. The rest
  // become Other, which the rules count as geometry. A null item still yields a fact, so the list
  // keeps its length.
  Item ItemOf(const Handle(StepRepr_RepresentationItem) & item) {
    Item fact;
    if (item.IsNull()) return fact;
    // Tested before the general placement, which is its base class; the other way round no axis
    // would ever be read.
    if (Handle(StepGeom_Axis2Placement3d) axis =
            Handle(StepGeom_Axis2Placement3d)::DownCast(item)) {
      fact.kind = Item::Kind::Axis;
      fact.index = AxisOf(axis);
    } else if (item->IsKind(STANDARD_TYPE(StepGeom_Placement))) {
      fact.kind = Item::Kind::Placement;
    } else if (Handle(StepRepr_MappedItem) mapped = Handle(StepRepr_MappedItem)::DownCast(item)) {
      fact.kind = Item::Kind::Mapped;
      fact.index = MappedOf(mapped);
    } else if (Handle(StepGeom_CartesianTransformationOperator3d) op =
                   Handle(StepGeom_CartesianTransformationOperator3d)::DownCast(item)) {
      fact.kind = Item::Kind::Operator;
      fact.index = OperatorOf(op);
    } else {
      fact.kind = Item::Kind::Other;
    }
    return fact;
  }

  // The origin stays in the unit of the file's context. The rules scale it, since only they know
  // the representation that holds the item and the document's unit.
  std::size_t AxisOf(const Handle(StepGeom_Axis2Placement3d) & placement) {
    const auto known = _axisOf.find(placement.get());
    if (known != _axisOf.end()) return known->second;
    Facts::Axis axis;
    axis.located = Located(placement->Location(), axis.origin);
    // The axis gives z and the reference direction gives x. Either may be left out, and they are
    // not made perpendicular here.
    axis.z = DirectionOf(placement->HasAxis(), placement->Axis());
    axis.x = DirectionOf(placement->HasRefDirection(), placement->RefDirection());
    _axisOf.emplace(placement.get(), _facts.axes.size());
    _facts.axes.push_back(axis);
    return _facts.axes.size() - 1;
  }

  std::size_t OperatorOf(const Handle(StepGeom_CartesianTransformationOperator3d) & entity) {
    const auto known = _operatorOf.find(entity.get());
    if (known != _operatorOf.end()) return known->second;
    Facts::Operator op;
    op.number = FileNumber(entity);
    op.located = Located(entity->LocalOrigin(), op.origin);
    op.hasScale = entity->HasScale();
    // Read only when the file states it; the rules look at the scale only when hasScale is set.
    if (op.hasScale) op.scale = entity->Scale();
    op.axis1 = DirectionOf(entity->HasAxis1(), entity->Axis1());
    op.axis2 = DirectionOf(entity->HasAxis2(), entity->Axis2());
    op.axis3 = DirectionOf(entity->HasAxis3(), entity->Axis3());
    _operatorOf.emplace(entity.get(), _facts.operators.size());
    _facts.operators.push_back(op);
    return _facts.operators.size() - 1;
  }

  // Reserves its place before reading on, as RepresentationOf does, because the mapped
  // representation may hold this very item.
  std::size_t MappedOf(const Handle(StepRepr_MappedItem) & entity) {
    const auto known = _mappedOf.find(entity.get());
    if (known != _mappedOf.end()) return known->second;
    const std::size_t index = _facts.mapped.size();
    _mappedOf.emplace(entity.get(), index);
    _facts.mapped.emplace_back();
    const Handle(StepRepr_RepresentationMap) source = entity->MappingSource();
    std::size_t map = kNone;
    if (!source.IsNull()) {
      // Many mapped items can share one map, as when a component is placed several times: three
      // such items give three mapped facts and one map fact.
      const auto knownMap = _mapOf.find(source.get());
      if (knownMap != _mapOf.end()) {
        map = knownMap->second;
      } else {
        map = _facts.maps.size();
        // Registered before the mapped representation is read, so that an item inside it that uses
        // the same map finds this index instead of reading the map again.
        _mapOf.emplace(source.get(), map);
        _facts.maps.emplace_back();
        const Item origin = ItemOf(source->MappingOrigin());
        const std::size_t representation = RepresentationOf(source->MappedRepresentation());
        _facts.maps[map].origin = origin;
        _facts.maps[map].representation = representation;
      }
    }
    // Read into a local first, since the target may itself be a mapped item and grow the vector
    // that is written next.
    const Item target = ItemOf(entity->MappingTarget());
    _facts.mapped[index].map = map;
    _facts.mapped[index].target = target;
    return index;
  }

  // Reads a context once, however many representations share it. Units never lead to a context, so
  // the fact can be appended when it is complete.
  std::size_t ContextOf(const Handle(StepRepr_RepresentationContext) & context) {
    if (context.IsNull()) return kNone;
    const auto known = _contextOf.find(context.get());
    if (known != _contextOf.end()) return known->second;
    Facts::Context fact;
    fact.number = FileNumber(context);
    const Handle(StepBasic_HArray1OfNamedUnit) units = UnitsOf(context, fact.assignsUnits);
    // A context whose class can assign units but that has no array of them counts as assigning
    // none.
    fact.assignsUnits = fact.assignsUnits && !units.IsNull();
    if (fact.assignsUnits)
      for (Standard_Integer i = units->Lower(); i <= units->Upper(); ++i)
        fact.units.push_back(UnitOf(units->Value(i)));
    _contextOf.emplace(context.get(), _facts.contexts.size());
    _facts.contexts.push_back(std::move(fact));
    return _facts.contexts.size() - 1;
  }

  // Reads a unit and, for a conversion, the unit it is based on. An inch of 25.4 millimetres met
  // first takes index 0; the millimetre is then read and takes index 1; the inch is stored with
  // factor 25.4 and base 1. Multiplying the chain out is left to StepLengthUnit.
  std::size_t UnitOf(const Handle(StepBasic_NamedUnit) & unit) {
    if (unit.IsNull()) return kNone;
    const auto known = _unitOf.find(unit.get());
    if (known != _unitOf.end()) return known->second;
    // Conversion factors may lead back to the unit: its fact is found before it is done.
    const std::size_t index = _facts.units.size();
    _unitOf.emplace(unit.get(), index);
    _facts.units.emplace_back();
    // Built apart and moved into its place at the end, because reading the base unit may grow the
    // vector.
    Facts::Unit fact;
    fact.number = FileNumber(unit);
    fact.length = IsLength(unit);
    if (Handle(StepBasic_SiUnit) si = Handle(StepBasic_SiUnit)::DownCast(unit)) {
      fact.kind = Facts::Unit::Kind::Si;
      // Tells the metre from other SI units; the prefix is kept apart, so a millimetre is a metre
      // with a prefix.
      fact.metre = si->Name() == StepBasic_sunMetre;
      if (si->HasPrefix()) fact.prefix = static_cast<int>(si->Prefix());
    } else if (Handle(StepBasic_ConversionBasedUnit) converted =
                   Handle(StepBasic_ConversionBasedUnit)::DownCast(unit)) {
      fact.kind = Facts::Unit::Kind::Conversion;
      fact.name = Text(converted->Name());
      const Handle(StepBasic_MeasureWithUnit) factor = converted->ConversionFactor();
      // Without a value the factor is not marked readable and the base is not followed. The rules
      // refuse a length unit whose size cannot be read, since its placements could not be
      // converted.
      if (!factor.IsNull() && !factor->ValueComponentMember().IsNull()) {
        fact.factorReadable = true;
        fact.factor = factor->ValueComponent();
        fact.base = UnitOf(factor->UnitComponent().NamedUnit());
      }
    }
    _facts.units[index] = std::move(fact);
    return index;
  }

  const Handle(StepData_StepModel) & _model;
  // Grows while entities are read, so its elements are referred to by index throughout.
  StepFacts _facts;

  std::vector<Handle(StepRepr_NextAssemblyUsageOccurrence)> _usageEntities;
  std::vector<Handle(StepShape_ShapeDefinitionRepresentation)> _shapeDefinitions;
  std::vector<Handle(StepShape_ContextDependentShapeRepresentation)> _placements;
  std::vector<Handle(StepAP214_AppliedDocumentReference)> _documentReferences;
  // Each entity's fact, by its handle.
  std::unordered_map<Key, std::size_t> _productOf, _usageOf, _definitionOf, _relationshipOf,
      _representationOf, _axisOf, _operatorOf, _mappedOf, _mapOf, _contextOf, _unitOf;
  std::unordered_map<const Standard_Type*, Role> _roles;
};

}  // namespace

// Reading the entities is finished before Build starts, and progress is reported by Build alone.
// Missing links and unusable values are only recorded as facts by the reading; Build turns them
// into notes or errors that name origin.
ProductStructure StepStructureReader::Read(const Handle(StepData_StepModel) & model,
                                           const std::string& origin, const Progress& progress,
                                           std::vector<StepAssembly::Shape>* shapes) {
  return StepStructureRules::Build(Reading(model).Run(), origin, progress, shapes);
}
