/*
 * Sorts the type names of STEP instances into one-byte codes, and the codes into categories that
 * tell when an instance has to be read. A single constant table holds one row for each type, and a
 * code is simply a row's index. CodeOf finds a simple instance's row through a hash table that is
 * built from those rows on first use, while ComplexCodeOf picks one of the fixed codes from the
 * codes of an instance's parts. Of turns a code back into its row, whose category AlwaysRead and
 * ReadWhenUsed then judge. Nothing changes once the hash table is built.
 */
#include "StepSchema.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Category = StepSchema::Category;
using Type = StepSchema::Type;

// Codes are indexes into this table; the first six are fixed (StepSchema's constants).
constexpr Type kTypes[] = {
    {"", Category::None, -1, ""},
    {"", Category::Other, -1, ""},
    {"", Category::Other, -1, ""},
    {"(REPRESENTATION_RELATIONSHIP)", Category::RepRelationship, -1, ""},
    {"(REPRESENTATION_CONTEXT)", Category::Context, -1, ""},
    {"(NAMED_UNIT)", Category::Unit, -1, ""},
    {"PRODUCT", Category::Product, 4, "product"},
    {"PRODUCT_DEFINITION_FORMATION", Category::Formation, 3, "product_definition_formation"},
    {"PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE", Category::Formation, 4,
     "product_definition_formation_with_specified_source"},
    {"PRODUCT_DEFINITION", Category::Definition, 4, "product_definition"},
    {"PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS", Category::Definition, 5,
     "product_definition_with_associated_documents"},
    {"PRODUCT_DEFINITION_REFERENCE", Category::OtherFile, -1, ""},
    {"PRODUCT_DEFINITION_REFERENCE_WITH_LOCAL_REPRESENTATION", Category::OtherFile, -1, ""},
    {"EXTERNAL_SOURCE", Category::Source, -1, ""},
    {"NEXT_ASSEMBLY_USAGE_OCCURRENCE", Category::Usage, 6, "assembly_component_usage"},
    {"ASSEMBLY_COMPONENT_USAGE", Category::Relationship, -1, ""},
    {"MAKE_FROM_USAGE_OPTION", Category::Relationship, -1, ""},
    {"PRODUCT_DEFINITION_USAGE", Category::Relationship, -1, ""},
    {"PROMISSORY_USAGE_OCCURRENCE", Category::Relationship, -1, ""},
    {"QUANTIFIED_ASSEMBLY_COMPONENT_USAGE", Category::Relationship, -1, ""},
    {"SPECIFIED_HIGHER_USAGE_OCCURRENCE", Category::Relationship, -1, ""},
    {"SUPPLIED_PART_RELATIONSHIP", Category::Relationship, -1, ""},
    {"PRODUCT_DEFINITION_RELATIONSHIP", Category::Relationship, -1, ""},
    {"PRODUCT_DEFINITION_SHAPE", Category::Shape, 3, "product_definition_shape"},
    {"PROPERTY_DEFINITION", Category::Property, 3, "property_definition"},
    {"MATERIAL_PROPERTY", Category::Property, 3, "material_property"},
    {"SHAPE_DEFINITION_REPRESENTATION", Category::ShapeDefinition, 2,
     "shape_definition_representation"},
    {"CONTEXT_DEPENDENT_SHAPE_REPRESENTATION", Category::Placement, 2,
     "context_dependent_shape_representation"},
    {"REPRESENTATION_RELATIONSHIP", Category::RepRelationship, 4, "representation_relationship"},
    {"SHAPE_REPRESENTATION_RELATIONSHIP", Category::RepRelationship, 4,
     "representation_relationship"},
    {"CONSTRUCTIVE_GEOMETRY_REPRESENTATION_RELATIONSHIP", Category::RepRelationship, 4,
     "representation_relationship"},
    {"REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION", Category::RepRelationship, 5,
     "representation_relationship_with_transformation"},
    {"ITEM_DEFINED_TRANSFORMATION", Category::Transformation, 4, "item_defined_transformation"},
    {"REPRESENTATION", Category::Representation, 3, "representation"},
    {"SHAPE_REPRESENTATION", Category::Representation, 3, "shape_representation"},
    {"ADVANCED_BREP_SHAPE_REPRESENTATION", Category::Representation, 3,
     "advanced_brep_shape_representation"},
    {"COMPOUND_SHAPE_REPRESENTATION", Category::Representation, 3, "compound_shape_representation"},
    {"CONNECTED_FACE_SHAPE_REPRESENTATION", Category::Representation, 3,
     "connected_face_shape_representation"},
    {"CSG_SHAPE_REPRESENTATION", Category::Representation, 3, "csg_shape_representation"},
    {"EDGE_BASED_WIREFRAME_SHAPE_REPRESENTATION", Category::Representation, 3,
     "edge_based_wireframe_shape_representation"},
    {"FACETED_BREP_SHAPE_REPRESENTATION", Category::Representation, 3,
     "faceted_brep_shape_representation"},
    {"GEOMETRICALLY_BOUNDED_SURFACE_SHAPE_REPRESENTATION", Category::Representation, 3,
     "geometrically_bounded_surface_shape_representation"},
    {"GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION", Category::Representation, 3,
     "geometrically_bounded_wireframe_shape_representation"},
    {"MANIFOLD_SURFACE_SHAPE_REPRESENTATION", Category::Representation, 3,
     "manifold_surface_shape_representation"},
    {"NON_MANIFOLD_SURFACE_SHAPE_REPRESENTATION", Category::Representation, 3,
     "non_manifold_surface_shape_representation"},
    {"POINT_REPRESENTATION", Category::Representation, 3, "point_representation"},
    {"SHAPE_DIMENSION_REPRESENTATION", Category::Representation, 3,
     "shape_dimension_representation"},
    {"SHAPE_REPRESENTATION_WITH_PARAMETERS", Category::Representation, 3,
     "shape_representation_with_parameters"},
    {"TRANSITIONAL_SHAPE_REPRESENTATION", Category::Representation, 3,
     "transitional_shape_representation"},
    {"DEFINITIONAL_REPRESENTATION", Category::Representation, 3, "definitional_representation"},
    {"CONSTRUCTIVE_GEOMETRY_REPRESENTATION", Category::Representation, 3,
     "constructive_geometry_representation"},
    {"DRAUGHTING_MODEL", Category::Representation, 3, "draughting_model"},
    {"MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION", Category::Representation, 3,
     "mechanical_design_geometric_presentation_representation"},
    {"MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_AREA", Category::Representation, 3,
     "mechanical_design_geometric_presentation_area"},
    {"PRESENTATION_AREA", Category::Representation, 3, "presentation_area"},
    {"PRESENTATION_VIEW", Category::Representation, 3, "presentation_view"},
    {"PRESENTATION_REPRESENTATION", Category::Representation, 3, "presentation_representation"},
    {"AXIS2_PLACEMENT_3D", Category::Axis, 4, "axis2_placement_3d"},
    {"AXIS1_PLACEMENT", Category::OtherPlacement, -1, ""},
    {"AXIS2_PLACEMENT_2D", Category::OtherPlacement, -1, ""},
    {"CARTESIAN_POINT", Category::Point, 2, "cartesian_point"},
    {"DIRECTION", Category::Direction, 2, "direction"},
    {"CARTESIAN_TRANSFORMATION_OPERATOR_3D", Category::Operator, 8,
     "cartesian_transformation_operator_3d"},
    {"MAPPED_ITEM", Category::Mapped, 3, "mapped_item"},
    {"REPRESENTATION_MAP", Category::Map, 2, "representation_map"},
    {"REPRESENTATION_CONTEXT", Category::Context, -1, ""},
    {"GEOMETRIC_REPRESENTATION_CONTEXT", Category::Context, -1, ""},
    {"GLOBAL_UNIT_ASSIGNED_CONTEXT", Category::Context, -1, ""},
    {"PARAMETRIC_REPRESENTATION_CONTEXT", Category::Context, -1, ""},
    {"NAMED_UNIT", Category::Unit, -1, ""},
    {"SI_UNIT", Category::Unit, -1, ""},
    {"CONVERSION_BASED_UNIT", Category::Unit, -1, ""},
    {"LENGTH_UNIT", Category::Unit, -1, ""},
    {"MEASURE_WITH_UNIT", Category::Measure, 2, "measure_with_unit"},
    {"LENGTH_MEASURE_WITH_UNIT", Category::Measure, 2, "length_measure_with_unit"},
    {"PLANE_ANGLE_MEASURE_WITH_UNIT", Category::Measure, 2, "plane_angle_measure_with_unit"},
    {"RATIO_MEASURE_WITH_UNIT", Category::Measure, 2, "ratio_measure_with_unit"},
    {"MASS_MEASURE_WITH_UNIT", Category::Measure, 2, "mass_measure_with_unit"},
    {"PRODUCT_CONTEXT", Category::ContextOfProduct, -1, ""},
    {"MECHANICAL_CONTEXT", Category::ContextOfProduct, -1, ""},
    {"PRODUCT_DEFINITION_CONTEXT", Category::ContextOfDefinition, -1, ""},
    {"DESIGN_CONTEXT", Category::ContextOfDefinition, -1, ""},
    {"DOCUMENT_FILE", Category::Document, -1, ""},
    {"APPLIED_DOCUMENT_REFERENCE", Category::DocumentReference, -1, ""},
};
// Taken from the table itself, so a new row needs no count changed. A row inserted in the middle
// shifts the codes of all rows after it, which is harmless only below the six fixed ones.
constexpr std::size_t kCount = sizeof kTypes / sizeof kTypes[0];
// Slots narrows each index to std::uint8_t, so a row at index 256 would wrap to 0, the mark of an
// empty slot.
static_assert(kCount <= 256, "codes are one byte");

// The power of two lets "& (kSlots - 1)" stand for a remainder. With at most 256 rows, six of them
// left out, no more than 250 slots are ever taken; the empty ones are what ends the search for an
// unlisted name.
constexpr std::size_t kSlots = 512;  // a power of two, well above the count of names

// Of the length and a few bytes at both ends: names are told apart by their ends, and
// the scan looks up the name of every instance.
std::size_t Hash(const char* name, std::size_t length) {
  // Both start at zero because a short name fills only some of the bytes: PRODUCT sets seven of
  // head's eight and leaves tail at 0.
  std::uint64_t head = 0, tail = 0;
  std::memcpy(&head, name, std::min<std::size_t>(length, 8));
  // The tail never overlaps the head. MAPPED_ITEM, 11 bytes long, gives "MAPPED_I" and "TEM";
  // PRODUCT_DEFINITION, 18 bytes long, gives "PRODUCT_" and "FINITION", and its middle "DE" is not
  // hashed. Names that differ only in such a middle share a hash, which costs an extra comparison
  // but no wrong answer, since CodeOf compares whole names.
  if (length > 8)
    std::memcpy(&tail, name + length - std::min<std::size_t>(length - 8, 8),
                std::min<std::size_t>(length - 8, 8));
  std::uint64_t hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ length;
  // Callers keep only the low nine bits, and the low bits of a product depend only on the low bits
  // of its factors. Folding the upper bits down lets the other characters count as well.
  return static_cast<std::size_t>(hash ^ (hash >> 29));
}

// The codes of the names, by their hash; 0 where no name is.
const std::array<std::uint8_t, kSlots>& Slots() {
  // A function-local static is built once, on the first call, and the language makes concurrent
  // first calls wait for it; afterwards it is only read.
  static const std::array<std::uint8_t, kSlots> slots = [] {
    // The braces zero every slot, and the probing below relies on 0 meaning empty.
    std::array<std::uint8_t, kSlots> table{};
    // The six fixed rows stay out, as their names are empty or in parentheses and stand for no
    // name in a file. Looking up an empty name therefore ends at kUnknown.
    for (std::size_t code = StepSchema::kComplexUnit + 1; code < kCount; ++code) {
      const std::size_t length = std::strlen(kTypes[code].name);
      // A taken slot sends the name on to the next one, wrapping from 511 to 0. CodeOf has to walk
      // in the same way, or names that were moved on would not be found.
      std::size_t at = Hash(kTypes[code].name, length) & (kSlots - 1);
      while (table[at] != 0) at = (at + 1) & (kSlots - 1);
      // Were a name listed twice, the later row would land further along the same walk and CodeOf
      // would always return the earlier one.
      table[at] = static_cast<std::uint8_t>(code);
    }
    return table;
  }();
  return slots;
}

// The name has to be one that the table lists. For any other, CodeOf gives kUnknown, and every
// unlisted part of the instance would then count as a match.
bool HasPart(const std::uint8_t* parts, std::size_t count, const char* name) {
  const std::uint8_t code = StepSchema::CodeOf(name, std::strlen(name));
  for (std::size_t i = 0; i < count; ++i)
    if (parts[i] == code) return true;
  return false;
}

}  // namespace

// A code past the last row gets the kUnknown row instead of an index outside the table. The
// reference stays valid for the whole program, as the table is static.
const Type& StepSchema::Of(std::uint8_t code) { return kTypes[code < kCount ? code : kUnknown]; }

// The name needs no terminating NUL, since length bounds it, so it can point straight into a
// larger text. The comparison is case-sensitive, and a name that is not listed gives kUnknown.
std::uint8_t StepSchema::CodeOf(const char* name, std::size_t length) {
  const std::array<std::uint8_t, kSlots>& slots = Slots();
  for (std::size_t at = Hash(name, length) & (kSlots - 1);; at = (at + 1) & (kSlots - 1)) {
    const std::uint8_t code = slots[at];
    // An empty slot proves the name absent, because Slots would have placed it here at the latest.
    if (code == 0) return kUnknown;
    const char* candidate = kTypes[code].name;
    // The equal prefix alone is not enough: PRODUCT matches the first seven characters of
    // PRODUCT_DEFINITION, but the character at index 7 is "_" and not the end, so the search goes
    // on.
    if (std::strncmp(candidate, name, length) == 0 && candidate[length] == '\0') return code;
  }
}

// Takes the codes that CodeOf gave for the parts, in any order. The tests run by precedence: an
// instance with both a relationship and a unit part becomes kComplexRelationship. No parts at all
// give kComplex.
std::uint8_t StepSchema::ComplexCodeOf(const std::uint8_t* parts, std::size_t count) {
  if (HasPart(parts, count, "REPRESENTATION_RELATIONSHIP")) return kComplexRelationship;
  // Only the part that assigns units makes a context here; an instance with
  // GEOMETRIC_REPRESENTATION_CONTEXT but without this part does not get kComplexContext.
  if (HasPart(parts, count, "GLOBAL_UNIT_ASSIGNED_CONTEXT")) return kComplexContext;
  if (HasPart(parts, count, "NAMED_UNIT")) return kComplexUnit;
  return kComplex;
}

// No category is listed both here and in ReadWhenUsed. Some are in neither, such as Other,
// Relationship and OtherPlacement, so false here does not mean that the instance is read later.
bool StepSchema::AlwaysRead(Category category) {
  switch (category) {
    case Category::Product:
    case Category::Formation:
    case Category::Definition:
    case Category::OtherFile:
    case Category::Usage:
    case Category::Shape:
    case Category::ShapeDefinition:
    case Category::Placement:
    case Category::RepRelationship:
    case Category::DocumentReference:
      return true;
    default:
      return false;
  }
}

// Several of these are the targets of categories that are always read: a Document beside its
// DocumentReference, for example. A category added to the enumeration gets false from both
// functions until it is listed in one.
bool StepSchema::ReadWhenUsed(Category category) {
  switch (category) {
    case Category::Source:
    case Category::Property:
    case Category::Transformation:
    case Category::Representation:
    case Category::Axis:
    case Category::Point:
    case Category::Direction:
    case Category::Operator:
    case Category::Mapped:
    case Category::Map:
    case Category::Context:
    case Category::Unit:
    case Category::Measure:
    case Category::Document:
      return true;
    default:
      return false;
  }
}
