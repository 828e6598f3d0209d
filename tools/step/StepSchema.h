// StepSchema: the entity types that the structure of a STEP file is read from, each with
// a one-byte code: its name, what it is to the reading (its category), and the count of
// its parameters. Every other simple type is kUnknown and every other complex instance
// kComplex: the scan skips them, knowing only that they are there. Stateless; the tables
// are constant.
#pragma once

#include <cstddef>
#include <cstdint>

class StepSchema {
 public:
  // What an entity is to the reading of the structure.
  enum class Category : std::uint8_t {
    None,                 // not defined in the file
    Other,                // of a type that the structure does not read
    Product,              // PRODUCT
    Formation,            // PRODUCT_DEFINITION_FORMATION and its kind
    Definition,           // PRODUCT_DEFINITION and its kinds
    OtherFile,            // a product definition of another file (AP242's references)
    Source,               // EXTERNAL_SOURCE
    Usage,                // NEXT_ASSEMBLY_USAGE_OCCURRENCE
    Relationship,         // another relationship of product definitions
    Shape,                // PRODUCT_DEFINITION_SHAPE
    Property,             // PROPERTY_DEFINITION and its other kinds
    ShapeDefinition,      // SHAPE_DEFINITION_REPRESENTATION
    Placement,            // CONTEXT_DEPENDENT_SHAPE_REPRESENTATION
    RepRelationship,      // REPRESENTATION_RELATIONSHIP and its kinds
    Transformation,       // ITEM_DEFINED_TRANSFORMATION
    Representation,       // REPRESENTATION and its kinds
    Axis,                 // AXIS2_PLACEMENT_3D
    OtherPlacement,       // AXIS1_PLACEMENT, AXIS2_PLACEMENT_2D
    Point,                // CARTESIAN_POINT
    Direction,            // DIRECTION
    Operator,             // CARTESIAN_TRANSFORMATION_OPERATOR_3D
    Mapped,               // MAPPED_ITEM
    Map,                  // REPRESENTATION_MAP
    Context,              // a representation context
    Unit,                 // a named unit
    Measure,              // MEASURE_WITH_UNIT and its kinds
    ContextOfProduct,     // PRODUCT_CONTEXT and its kind
    ContextOfDefinition,  // PRODUCT_DEFINITION_CONTEXT and its kind
    Document,             // DOCUMENT_FILE
    DocumentReference,    // APPLIED_DOCUMENT_REFERENCE
  };

  struct Type {
    const char* name;  // as files write it; of a complex kind, as Open CASCADE names it
    Category category;
    int parameters;         // of a simple instance; -1 when not checked
    const char* countName;  // the type that declares the parameters, for messages
  };

  static constexpr std::uint8_t kNone = 0;
  static constexpr std::uint8_t kUnknown = 1;
  static constexpr std::uint8_t kComplex = 2;
  // Complex instances that the structure reads: a representation relationship (with a
  // transformation or without), a context that assigns units, a named unit.
  static constexpr std::uint8_t kComplexRelationship = 3;
  static constexpr std::uint8_t kComplexContext = 4;
  static constexpr std::uint8_t kComplexUnit = 5;

  static const Type& Of(std::uint8_t code);
  static Category CategoryOf(std::uint8_t code) { return Of(code).category; }

  // The code of a simple instance's type, by its name as written; kUnknown for a type
  // that the structure does not read.
  static std::uint8_t CodeOf(const char* name, std::size_t length);
  // The code of a complex instance made of parts of these types (their codes as simple
  // instances, kUnknown for those not read here).
  static std::uint8_t ComplexCodeOf(const std::uint8_t* parts, std::size_t count);

  // Whether the scan reads every instance of the category (the entities from which the
  // structure starts, and the products), rather than only those that these refer to,
  // directly or not.
  static bool AlwaysRead(Category category);
  // Whether the scan reads instances of the category when the structure refers to them.
  static bool ReadWhenUsed(Category category);
};
