#include "StepStructureReader.h"

#include <Standard_Failure.hxx>
#include <StepBasic_ConversionBasedUnit.hxx>
#include <StepBasic_NamedUnit.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepBasic_ProductDefinitionOrReference.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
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

#include "StepCheckList.h"
#include "StepLengthUnit.h"
#include "StepNaming.h"

namespace {

// A rigid motion as a 3x4 matrix, row by row: rotation, then translation in the last
// column. A point p of a child lies at R p + t in its father.
using Motion = std::array<double, 12>;

constexpr Motion kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};

Motion Compose(const Motion& outer, const Motion& inner) {
  Motion m{};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 4; ++c) {
      double v = c == 3 ? outer[4 * r + 3] : 0.0;
      for (std::size_t k = 0; k < 3; ++k) v += outer[4 * r + k] * inner[4 * k + c];
      m[4 * r + c] = v;
    }
  return m;
}

Motion Inverse(const Motion& m) {
  Motion inverse{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) inverse[4 * r + c] = m[4 * c + r];
    double t = 0;
    for (std::size_t k = 0; k < 3; ++k) t -= m[4 * k + r] * m[4 * k + 3];
    inverse[4 * r + 3] = t;
  }
  return inverse;
}

PSPlacement ToPlacement(const Motion& m) {
  PSPlacement placement;
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) placement.rotation[3 * r + c] = m[4 * r + c];
    placement.translation[r] = m[4 * r + 3];
  }
  return placement;
}

std::string Text(const Handle(TCollection_HAsciiString) & text) {
  return text.IsNull() ? std::string() : std::string(text->ToCString());
}

// Ids are shown on one line and written to the JSON format, which refuses control
// characters in them.
std::string CleanId(std::string id) {
  for (char& c : id)
    if (PSIsControl(c)) c = '?';
  return id;
}

bool Vector(const Handle(TColStd_HArray1OfReal) & values, std::array<double, 3>& out) {
  if (values.IsNull() || values->Length() < 3) return false;
  for (Standard_Integer i = 0; i < 3; ++i) {
    out[static_cast<std::size_t>(i)] = values->Value(values->Lower() + i);
    if (!std::isfinite(out[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

double Length(const std::array<double, 3>& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}

bool Direction(const Handle(StepGeom_Direction) & direction, std::array<double, 3>& out) {
  if (direction.IsNull() || !Vector(direction->DirectionRatios(), out)) return false;
  const double length = Length(out);
  if (!(length > 1e-12)) return false;
  for (double& v : out) v /= length;
  return true;
}

// A right-handed orthonormal frame of axis z (a unit vector) and a reference direction
// x, as the file states them: x made orthogonal to z. Without x, or with an x along z,
// the x axis follows from z by the rule of Open CASCADE's gp_Ax2, so that this reader
// and its geometry translation agree.
void Frame(std::array<double, 3> z, bool hasX, std::array<double, 3> x, Motion& m) {
  std::array<double, 3> y{};
  if (hasX) {
    y = Cross(z, x);
    const double length = Length(y);
    hasX = length > 1e-12;
    if (hasX)
      for (double& v : y) v /= length;
  }
  if (!hasX) {
    const double a = z[0], b = z[1], c = z[2];
    const double aa = std::fabs(a), ba = std::fabs(b), ca = std::fabs(c);
    if (ba <= aa && ba <= ca)
      x = aa > ca ? std::array<double, 3>{{-c, 0, a}} : std::array<double, 3>{{c, 0, -a}};
    else if (aa <= ba && aa <= ca)
      x = ba > ca ? std::array<double, 3>{{0, -c, b}} : std::array<double, 3>{{0, c, -b}};
    else
      x = aa > ba ? std::array<double, 3>{{-b, a, 0}} : std::array<double, 3>{{b, -a, 0}};
    const double length = Length(x);
    for (double& v : x) v /= length;
    y = Cross(z, x);
  }
  x = Cross(y, z);
  for (std::size_t r = 0; r < 3; ++r) {
    m[4 * r + 0] = x[r];
    m[4 * r + 1] = y[r];
    m[4 * r + 2] = z[r];
  }
}

// The motion that takes the global frame onto an axis placement, its location scaled
// into the document's unit.
bool MotionOf(const Handle(StepRepr_RepresentationItem) & item, double scale, Motion& m) {
  const Handle(StepGeom_Axis2Placement3d) placement =
      Handle(StepGeom_Axis2Placement3d)::DownCast(item);
  if (placement.IsNull() || placement->Location().IsNull()) return false;
  std::array<double, 3> origin{};
  if (!Vector(placement->Location()->Coordinates(), origin)) return false;
  std::array<double, 3> z{{0, 0, 1}}, x{{1, 0, 0}};
  if (placement->HasAxis() && !Direction(placement->Axis(), z)) z = {{0, 0, 1}};
  const bool hasX = placement->HasRefDirection() && Direction(placement->RefDirection(), x);
  Frame(z, hasX, x, m);
  for (std::size_t r = 0; r < 3; ++r) m[4 * r + 3] = origin[r] * scale;
  return true;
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
  const bool hasX = op->HasAxis1() && Direction(op->Axis1(), x);
  if (op->HasAxis3() && !Direction(op->Axis3(), z)) z = {{0, 0, 1}};
  const bool hasY = op->HasAxis2() && Direction(op->Axis2(), y);
  Frame(z, true, hasX ? x : std::array<double, 3>{{1, 0, 0}}, m);
  // A stated second axis against the right-handed one is a mirror.
  if (hasY && m[1] * y[0] + m[5] * y[1] + m[9] * y[2] < 0) return OperatorKind::NotRigid;
  for (std::size_t r = 0; r < 3; ++r) m[4 * r + 3] = origin[r] * scale;
  return OperatorKind::Rigid;
}

using Key = const Standard_Transient*;

struct Product {
  Handle(StepBasic_ProductDefinition) definition;
  Standard_Integer number = 0;  // in the file
  std::string stepId;           // of the PRODUCT
  std::string name;
  std::vector<Handle(StepRepr_Representation)> shapes;
  std::vector<std::size_t> usages;  // as the using product, in file order
  bool used = false;                // as a component
  bool included = false;
  std::string id;  // in the document
};

struct Usage {
  Handle(StepRepr_NextAssemblyUsageOccurrence) entity;
  Standard_Integer number = 0;
  std::size_t father = 0, child = 0;
  std::string stepId, name;
  std::string id;
  Motion motion = kIdentity;
};

class Reading {
 public:
  Reading(const Handle(StepData_StepModel) & model, const std::string& origin,
          const StepStructureReader::Progress& progress)
      : _model(model), _origin(origin), _progress(progress) {}

  ProductStructure Run() {
    Collect();
    Report(0.2);
    LinkShapes();
    AssignReferenceIds();
    RefuseCycles();
    ChooseRoots();
    Report(0.4);
    ChooseUnit();
    PlaceUsages();
    Report(0.8);
    AssignUsageIds();
    ProductStructure document = Document();
    Report(1.0);
    return document;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ProductStructureError::At(_origin, what);
  }
  void Report(double fraction) const {
    if (_progress) _progress(fraction);
  }
  std::string Number(Standard_Integer number) const { return "#" + std::to_string(number); }
  Standard_Integer FileNumber(const Handle(Standard_Transient) & entity) const {
    const Standard_Integer ident = _model->IdentLabel(entity);
    return ident > 0 ? ident : _model->Number(entity);
  }
  // "#66 (CONTEXT_DEPENDENT_SHAPE_REPRESENTATION)": an entity by its number and type.
  std::string Label(const Handle(Standard_Transient) & entity) const {
    return Number(FileNumber(entity)) + " (" + _model->TypeName(entity, Standard_False) + ")";
  }
  std::string UsageLabel(const Usage& usage) const {
    std::string label = "the assembly usage " + Number(usage.number);
    if (!usage.stepId.empty()) label += " (id \"" + usage.stepId + "\")";
    return label;
  }

  // What an entity is to the reading, by its type.
  enum class Role { Other, Definition, Usage, ShapeDefinition, Placement, Link };

  // Types are few and entities many (a large file holds a million): each type is
  // classified once.
  Role RoleOf(const Handle(Standard_Type) & type) {
    const auto known = _roles.find(type.get());
    if (known != _roles.end()) return known->second;
    Role role = Role::Other;
    if (type->SubType(STANDARD_TYPE(StepBasic_ProductDefinition)))
      role = Role::Definition;
    else if (type->SubType(STANDARD_TYPE(StepRepr_NextAssemblyUsageOccurrence)))
      role = Role::Usage;
    else if (type->SubType(STANDARD_TYPE(StepShape_ShapeDefinitionRepresentation)))
      role = Role::ShapeDefinition;
    else if (type->SubType(STANDARD_TYPE(StepShape_ContextDependentShapeRepresentation)))
      role = Role::Placement;
    // The plain relationships tie the representations of one shape together (a part's
    // placements to its solid); those with a transformation place parts.
    else if (type->SubType(STANDARD_TYPE(StepRepr_RepresentationRelationship)) &&
             !type->SubType(STANDARD_TYPE(StepRepr_RepresentationRelationshipWithTransformation)))
      role = Role::Link;
    _roles.emplace(type.get(), role);
    return role;
  }

  // One pass over the entities: products, usages, and what links shapes to them.
  void Collect() {
    const Standard_Integer count = _model->NbEntities();
    for (Standard_Integer i = 1; i <= count; ++i) {
      const Handle(Standard_Transient)& entity = _model->Value(i);
      if (entity.IsNull()) continue;
      switch (RoleOf(entity->DynamicType())) {
        case Role::Other:
          break;
        case Role::Definition: {
          const Handle(StepBasic_ProductDefinition) definition =
              Handle(StepBasic_ProductDefinition)::DownCast(entity);
          Product product;
          product.definition = definition;
          product.number = FileNumber(entity);
          const Handle(StepBasic_ProductDefinitionFormation) formation = definition->Formation();
          const Handle(StepBasic_Product) of =
              formation.IsNull() ? Handle(StepBasic_Product)() : formation->OfProduct();
          if (!of.IsNull()) {
            product.stepId = Text(of->Id());
            product.name = Text(of->Name());
          }
          _productOf[entity.get()] = _products.size();
          _products.push_back(std::move(product));
          break;
        }
        case Role::Usage:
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
      }
    }
    _usageOf.reserve(_usageEntities.size());
    _usages.reserve(_usageEntities.size());
    for (const Handle(StepRepr_NextAssemblyUsageOccurrence) & entity : _usageEntities) {
      Usage usage;
      usage.entity = entity;
      usage.number = FileNumber(entity);
      usage.stepId = Text(entity->Id());
      usage.name = Text(entity->Name());
      const auto father = _productOf.find(entity->RelatingProductDefinition().get());
      const auto child = _productOf.find(entity->RelatedProductDefinition().get());
      if (father == _productOf.end() || child == _productOf.end()) {
        // An AP242 usage may name a product definition of another file.
        const std::string other = StepCheckList::OtherFileReference(_model, entity);
        if (!other.empty()) {
          _leftOut.push_back(UsageLabel(usage) + ": it uses " + other +
                             ", which is not read; the usage is left out");
          _leftOutUsages.insert(entity.get());
          continue;
        }
        Fail(UsageLabel(usage) + ": " +
             (father == _productOf.end() ? "no using product definition"
                                         : "no used product definition"));
      }
      usage.father = father->second;
      usage.child = child->second;
      _products[usage.father].usages.push_back(_usages.size());
      _products[usage.child].used = true;
      _usageOf[entity.get()] = _usages.size();
      _usages.push_back(std::move(usage));
    }
  }

  // Which product each shape representation belongs to, and each product's shapes.
  void LinkShapes() {
    for (const Handle(StepShape_ShapeDefinitionRepresentation) & sdr : _shapeDefinitions) {
      const Handle(StepRepr_Representation) shape = sdr->UsedRepresentation();
      const Handle(StepRepr_PropertyDefinition) property = sdr->Definition().PropertyDefinition();
      if (shape.IsNull() || property.IsNull()) continue;
      const StepRepr_CharacterizedDefinition defined = property->Definition();
      if (Handle(StepBasic_ProductDefinition) definition = defined.ProductDefinition()) {
        const auto product = _productOf.find(definition.get());
        if (product == _productOf.end()) continue;
        _products[product->second].shapes.push_back(shape);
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
        _leftOut.push_back("the placement " + Label(cdsr) + ": its product definition shape" +
                           (shape.IsNull() ? std::string() : " " + Number(FileNumber(shape))) +
                           " " + of + "; it places nothing");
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
  void AssignReferenceIds() {
    std::map<std::string, int> uses;
    for (const Product& product : _products) ++uses[CleanId(product.stepId)];
    for (Product& product : _products) {
      const std::string id = CleanId(product.stepId);
      if (!id.empty() && uses[id] == 1 && _naming.Claim(id)) product.id = id;
    }
    for (Product& product : _products)
      if (product.id.empty())
        product.id = _naming.Unused(CleanId(product.stepId) + Number(product.number));
  }

  // A depth-first walk over the usages, kept on an explicit stack: the first usage that
  // leads back to a product on the current path closes a cycle.
  void RefuseCycles() {
    enum class Mark { New, OnPath, Done };
    std::vector<Mark> marks(_products.size(), Mark::New);
    struct Step {
      std::size_t product;
      std::size_t next;
    };
    for (std::size_t start = 0; start < _products.size(); ++start) {
      if (marks[start] != Mark::New) continue;
      std::vector<Step> path{{start, 0}};
      marks[start] = Mark::OnPath;
      while (!path.empty()) {
        Step& step = path.back();
        const Product& product = _products[step.product];
        if (step.next == product.usages.size()) {
          marks[step.product] = Mark::Done;
          path.pop_back();
          continue;
        }
        const Usage& usage = _usages[product.usages[step.next++]];
        if (marks[usage.child] == Mark::OnPath) {
          std::string cycle;
          bool inCycle = false;
          for (const Step& on : path) {
            inCycle = inCycle || on.product == usage.child;
            if (inCycle) cycle += "\"" + _products[on.product].id + "\" -> ";
          }
          Fail(UsageLabel(usage) + " makes a cycle of products: " + cycle + "\"" +
               _products[usage.child].id + "\"");
        }
        if (marks[usage.child] == Mark::New) {
          marks[usage.child] = Mark::OnPath;
          path.push_back({usage.child, 0});
        }
      }
    }
  }

  // The roots are the top assemblies (products that use others and that none uses); a
  // file without assemblies has its top products as roots. Other top products are left
  // out and reported.
  void ChooseRoots() {
    bool assemblies = false;
    for (const Product& product : _products)
      assemblies = assemblies || (!product.used && !product.usages.empty());
    for (std::size_t i = 0; i < _products.size(); ++i) {
      Product& product = _products[i];
      if (product.used) {
        product.included = true;
      } else if (!assemblies || !product.usages.empty()) {
        product.included = true;
        _roots.push_back(i);
      } else {
        _leftOut.push_back("product \"" + product.stepId + "\"" +
                           (product.name.empty() || product.name == product.stepId
                                ? std::string()
                                : " (\"" + product.name + "\")") +
                           ", " + Number(product.number) + ": no assembly uses it");
      }
    }
  }

  // The unit of a representation's context, cached by context.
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
    for (std::size_t root : _roots)
      for (const Handle(StepRepr_Representation) & shape : _products[root].shapes) {
        _unit = UnitOf(shape);
        if (_unit.metres > 0) return;
      }
    for (const Product& product : _products)
      for (const Handle(StepRepr_Representation) & shape : product.shapes) {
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
    std::vector<Handle(StepRepr_Representation)> shapes = _products[product].shapes;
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

  // The mapped items in a father's shapes that map a shape of the child, in file order.
  std::vector<std::pair<Handle(StepRepr_MappedItem), Handle(StepRepr_Representation)>> MappedItems(
      const std::vector<Handle(StepRepr_Representation)>& shapes, std::size_t child) const {
    std::vector<std::pair<Handle(StepRepr_MappedItem), Handle(StepRepr_Representation)>> found;
    for (const Handle(StepRepr_Representation) & shape : shapes) {
      const Handle(StepRepr_HArray1OfRepresentationItem) items = shape->Items();
      if (items.IsNull()) continue;
      for (Standard_Integer i = items->Lower(); i <= items->Upper(); ++i) {
        const Handle(StepRepr_MappedItem) mapped =
            Handle(StepRepr_MappedItem)::DownCast(items->Value(i));
        if (mapped.IsNull() || mapped->MappingSource().IsNull()) continue;
        if (OwnedBy(mapped->MappingSource()->MappedRepresentation(), child))
          found.emplace_back(mapped, shape);
      }
    }
    return found;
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
    motion = Compose(to, Inverse(from));
    return true;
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
    if (placed && swapped) motion = Inverse(motion);
    return placed;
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
        motion = Compose(motion, Inverse(origin));
      return true;
    }
    return ItemMotion(map->MappingOrigin(), map->MappedRepresentation(), to, target, motion);
  }

  // The placements that the usage's context-dependent shape representations state, in
  // file order: the first readable one places it. Others that differ from it, or that
  // cannot be read, are told.
  bool PlaceByRelationships(
      Usage& usage, const std::vector<Handle(StepShape_ContextDependentShapeRepresentation)>& all) {
    const Handle(StepShape_ContextDependentShapeRepresentation)* used = nullptr;
    std::vector<std::string> differing, unreadable;
    for (const auto& cdsr : all) {
      Motion motion{};
      if (!PlaceByRelationship(usage, cdsr, motion)) {
        unreadable.push_back(Number(FileNumber(cdsr)));
      } else if (!used) {
        used = &cdsr;
        usage.motion = motion;
      } else if (!Same(motion, usage.motion)) {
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
      _leftOut.push_back(UsageLabel(usage) + ": its placement" +
                         (differing.size() > 1 ? "s " : " ") + list(differing) +
                         (differing.size() > 1 ? " differ" : " differs") + " from " + first +
                         ", the first in the file, which places it");
    if (!unreadable.empty())
      _leftOut.push_back(UsageLabel(usage) + ": its placement" +
                         (unreadable.size() > 1 ? "s " : " ") + list(unreadable) +
                         " could not be read; " + first + " places it");
    return true;
  }

  // Whether two motions are the same, to within the rounding of the file's numbers.
  static bool Same(const Motion& a, const Motion& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i] - b[i]) > 1e-9 * (1.0 + std::fabs(a[i]))) return false;
    return true;
  }

  void PlaceUsages() {
    // For mapped items shared by several usages of one component in one assembly: the
    // k-th usage of the pair in file order takes the k-th mapped item.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> taken;
    std::map<std::size_t, std::vector<Handle(StepRepr_Representation)>> shapesOf;
    const std::vector<Handle(StepShape_ContextDependentShapeRepresentation)> none;
    for (std::size_t i = 0; i < _usages.size(); ++i) {
      Usage& usage = _usages[i];
      const auto found = _placementsOf.find(i);
      const auto& cdsrs = found == _placementsOf.end() ? none : found->second;
      bool stated = !cdsrs.empty();
      bool placed = PlaceByRelationships(usage, cdsrs);
      if (!placed) {
        // The usage's own shape first, then the assembly's shapes.
        std::vector<Handle(StepRepr_Representation)> own;
        const auto shape = _usageShapes.find(i);
        if (shape != _usageShapes.end()) own.push_back(shape->second);
        for (const auto& cdsr : cdsrs) {
          if (cdsr->RepresentationRelation().IsNull()) continue;
          for (const auto& side :
               {cdsr->RepresentationRelation()->Rep1(), cdsr->RepresentationRelation()->Rep2()})
            if (!side.IsNull() && _ownerOf.count(side.get()) == 0) own.push_back(side);
        }
        auto items = MappedItems(own, usage.child);
        std::size_t k = 0;
        if (items.empty()) {
          auto known = shapesOf.find(usage.father);
          if (known == shapesOf.end())
            known = shapesOf.emplace(usage.father, ShapesOf(usage.father)).first;
          items = MappedItems(known->second, usage.child);
          k = taken[{usage.father, usage.child}]++;
        }
        if (k < items.size()) {
          stated = true;
          placed = PlaceByMappedItem(usage, items[k].first, items[k].second, usage.motion);
        }
      }
      if (placed) continue;
      usage.motion = kIdentity;
      // Nothing is put at the origin unsaid, but where no shape could be placed.
      if (stated)
        _leftOut.push_back(UsageLabel(usage) +
                           ": its placement could not be read; the component is placed at the "
                           "origin of its assembly");
      else if (!_products[usage.father].shapes.empty() || !_products[usage.child].shapes.empty())
        _leftOut.push_back(UsageLabel(usage) +
                           ": the file states no placement of it; the component is placed at "
                           "the origin of its assembly");
    }
  }

  // A usage is named by its own id when no other usage of the file has the same and no
  // product is named so; otherwise by its assembly's id and its own ("asm/1"), or its
  // number when it has no id ("asm/#751"), made unique with "-2", "-3"...
  void AssignUsageIds() {
    std::unordered_map<std::string, int> uses;
    uses.reserve(_usages.size());
    for (const Usage& usage : _usages) ++uses[CleanId(usage.stepId)];
    for (Usage& usage : _usages) {
      const std::string id = CleanId(usage.stepId);
      if (!id.empty() && uses[id] == 1 && _products[usage.father].included && _naming.Claim(id))
        usage.id = id;
    }
    for (const Product& product : _products)
      if (product.included && HasGeometry(product)) {
        _shapeIds.emplace(&product - _products.data(),
                          std::make_pair(_naming.Unused(product.id + "/shape"),
                                         _naming.Unused(product.id + "/shape-instance")));
      }
    for (Usage& usage : _usages)
      if (usage.id.empty())
        usage.id =
            _naming.Unused(_products[usage.father].id + "/" +
                           (usage.stepId.empty() ? Number(usage.number) : CleanId(usage.stepId)));
  }

  bool HasGeometry(const Product& product) const {
    const std::size_t index = static_cast<std::size_t>(&product - _products.data());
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

  std::string NameOf(const Product& product) const {
    if (!product.name.empty()) return product.name;
    return product.stepId.empty() ? product.id : product.stepId;
  }

  ProductStructure Document() {
    ProductStructure document;
    document.lengthUnit = _unit;
    for (std::size_t i = 0; i < _products.size(); ++i) {
      const Product& product = _products[i];
      if (!product.included) continue;
      PSReference reference;
      reference.id = product.id;
      reference.name = NameOf(product);
      StepNaming::KeepStepId(reference, product.stepId);
      document.references.push_back(std::move(reference));
      const auto shape = _shapeIds.find(i);
      if (shape == _shapeIds.end()) continue;
      PSRepReference rep;
      rep.id = shape->second.first;
      rep.name = NameOf(product);
      document.repReferences.push_back(rep);
      PSRepInstance repInstance;
      repInstance.id = shape->second.second;
      repInstance.name = rep.name;
      repInstance.father = product.id;
      repInstance.reference = rep.id;
      document.repInstances.push_back(std::move(repInstance));
    }
    // Instances in the order of their assemblies, each assembly's in file order.
    for (const Product& product : _products) {
      if (!product.included) continue;
      for (std::size_t u : product.usages) {
        const Usage& usage = _usages[u];
        PSInstance instance;
        instance.id = usage.id;
        instance.name = usage.name.empty() ? NameOf(_products[usage.child]) : usage.name;
        instance.father = product.id;
        instance.reference = _products[usage.child].id;
        instance.placement = ToPlacement(usage.motion);
        StepNaming::KeepStepId(instance, usage.stepId);
        document.instances.push_back(std::move(instance));
      }
    }
    if (_roots.size() == 1) {
      document.root = _products[_roots.front()].id;
    } else {
      // Several roots: one added root holds them all, each at the origin.
      PSReference root;
      root.id = _naming.Unused("root");
      root.name = StepNaming::FileStem(_origin);
      for (std::size_t r : _roots) {
        PSInstance instance;
        instance.id = _naming.Unused(root.id + "/" + _products[r].id);
        instance.name = NameOf(_products[r]);
        instance.father = root.id;
        instance.reference = _products[r].id;
        document.instances.push_back(std::move(instance));
      }
      document.root = root.id;
      document.references.insert(document.references.begin(), std::move(root));
    }
    document.leftOut = std::move(_leftOut);
    return document;
  }

  const Handle(StepData_StepModel) & _model;
  const std::string& _origin;
  const StepStructureReader::Progress& _progress;

  std::vector<Product> _products;
  std::vector<Usage> _usages;
  std::unordered_map<Key, std::size_t> _productOf, _usageOf, _ownerOf;
  std::vector<Handle(StepRepr_NextAssemblyUsageOccurrence)> _usageEntities;
  std::vector<Handle(StepShape_ShapeDefinitionRepresentation)> _shapeDefinitions;
  std::vector<Handle(StepShape_ContextDependentShapeRepresentation)> _placements;
  std::vector<Handle(StepRepr_RepresentationRelationship)> _links;
  std::unordered_map<Key, std::vector<Handle(StepRepr_Representation)>> _linked;
  std::unordered_map<std::size_t,
                     std::vector<Handle(StepShape_ContextDependentShapeRepresentation)>>
      _placementsOf;
  std::unordered_set<Key> _leftOutUsages;  // of another file's product definitions
  std::unordered_map<std::size_t, Handle(StepRepr_Representation)> _usageShapes;
  std::unordered_map<Key, PSLengthUnit> _units;
  std::unordered_map<const Standard_Type*, Role> _roles;
  std::map<std::size_t, std::pair<std::string, std::string>> _shapeIds;
  std::vector<std::size_t> _roots;
  StepNaming _naming;
  std::vector<std::string> _leftOut;
  PSLengthUnit _unit;
};

}  // namespace

ProductStructure StepStructureReader::Read(const Handle(StepData_StepModel) & model,
                                           const std::string& origin, const Progress& progress) {
  return Reading(model, origin, progress).Run();
}
