// StepFacts: what the product structure of a STEP file is made of, as plain values: the
// product definitions, the assembly usages, the shape representations with their items,
// the placements (context-dependent shape representations, their relationships and
// transformations, mapped items, axis placements, Cartesian operators), the
// representation contexts and their units. A reader of the file fills them in, in the
// order of the file; StepStructureRules makes the document of them. Two readers fill
// them: our own scanner of the exchange-file text (StepScanner), and the reading of Open
// CASCADE's entity model (StepStructureReader), which the tests compare with it.
//
// Entities refer to one another by their index in the vector of their kind; kNone stands
// for a reference that is left out, or to an entity of no kind that matters here. The
// facts name by its number only what a message may name. Plain data: no invariant beyond
// what the comments say; one owner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct StepFacts {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // A direction or point as the file states it (stated: it names one): usable when it
  // has three finite values (a direction also some length: its values are then of unit
  // length).
  struct Vector {
    bool stated = false;
    bool usable = false;
    std::array<double, 3> values{};
  };

  // PRODUCT_DEFINITION, with the id and the name of its product (empty when its
  // formation or product is left out).
  struct Product {
    std::int64_t number = 0;
    std::string stepId, name;
  };

  // NEXT_ASSEMBLY_USAGE_OCCURRENCE: father (relating) and child (related) are products.
  // otherFile, when the usage refers to a product definition of another file, tells that
  // reference (`the product "ext" of another file ("other.stp", PRODUCT_DEFINITION_REFERENCE
  // #101)`); such a usage is left out.
  struct Usage {
    std::int64_t number = 0;
    std::string stepId, name;
    std::size_t father = kNone, child = kNone;
    std::string otherFile;
  };

  // AXIS2_PLACEMENT_3D; located when its location is a usable point.
  struct Axis {
    bool located = false;
    std::array<double, 3> origin{};
    Vector z, x;  // axis, ref_direction
  };

  // CARTESIAN_TRANSFORMATION_OPERATOR_3D; located when its local origin is a usable point.
  struct Operator {
    std::int64_t number = 0;
    bool located = false;
    std::array<double, 3> origin{};
    bool hasScale = false;
    double scale = 1.0;
    Vector axis1, axis2, axis3;
  };

  // A representation item, told apart as the structure needs: an axis placement, another
  // placement (AXIS1_PLACEMENT, AXIS2_PLACEMENT_2D), a mapped item, a Cartesian operator,
  // anything else (geometry), or none (left out). index is into axes, mapped or operators.
  struct Item {
    enum class Kind : std::uint8_t { None, Axis, Placement, Mapped, Operator, Other };
    Kind kind = Kind::None;
    std::size_t index = kNone;
  };

  // REPRESENTATION_MAP.
  struct Map {
    Item origin;
    std::size_t representation = kNone;
  };

  // MAPPED_ITEM.
  struct Mapped {
    std::size_t map = kNone;
    Item target;
  };

  // Any representation (SHAPE_REPRESENTATION and its kinds): its items and its context.
  struct Representation {
    std::vector<Item> items;
    std::size_t context = kNone;
  };

  // A named unit, as far as lengths go. Si: metre tells the unit's name, prefix is an
  // index into StepLengthUnit's prefixes (Exa first), -1 for none. Conversion: name, and
  // the factor (value, in the unit base), readable when the file states a value.
  struct Unit {
    enum class Kind : std::uint8_t { Other, Si, Conversion };
    std::int64_t number = 0;
    Kind kind = Kind::Other;
    bool length = false;  // a length unit (LENGTH_UNIT, or of that kind)
    bool metre = false;
    int prefix = -1;
    std::string name;
    bool factorReadable = false;
    double factor = 0;
    std::size_t base = kNone;
  };

  // A representation context; assignsUnits when it is a GLOBAL_UNIT_ASSIGNED_CONTEXT,
  // units then its units in the file's order (kNone for one that is no named unit).
  struct Context {
    std::int64_t number = 0;
    bool assignsUnits = false;
    std::vector<std::size_t> units;
  };

  // A property definition (PRODUCT_DEFINITION_SHAPE and its kind): of a product, of a
  // usage (usage is then its index, or kNone for a relationship that is no usage read
  // here), or of something else. of names what it is of, for messages ("#25
  // (PRODUCT_DEFINITION)"); empty when it names nothing, and left empty for a definition
  // of a usage, which no message names.
  struct Definition {
    enum class Of : std::uint8_t { Nothing, Product, Relationship, Other };
    std::int64_t number = 0;
    Of kind = Of::Nothing;
    std::size_t index = kNone;
    std::string of;
  };

  // SHAPE_DEFINITION_REPRESENTATION: the representation of a definition's shape.
  struct ShapeDefinition {
    std::size_t definition = kNone, representation = kNone;
  };

  // A representation relationship. With a transformation, transformation says of which
  // kind, and index is into transformations or operators.
  struct Relationship {
    enum class Transformation : std::uint8_t { None, Items, Operator };
    std::size_t one = kNone, two = kNone;
    bool withTransformation = false;
    Transformation transformation = Transformation::None;
    std::size_t index = kNone;
  };

  // ITEM_DEFINED_TRANSFORMATION.
  struct ItemTransformation {
    Item one, two;
  };

  // CONTEXT_DEPENDENT_SHAPE_REPRESENTATION.
  struct Placement {
    std::int64_t number = 0;
    std::size_t relationship = kNone, definition = kNone;
  };

  std::vector<Product> products;
  std::vector<Usage> usages;
  std::vector<Axis> axes;
  std::vector<Operator> operators;
  std::vector<Map> maps;
  std::vector<Mapped> mapped;
  std::vector<Representation> representations;
  std::vector<Unit> units;
  std::vector<Context> contexts;
  std::vector<Definition> definitions;
  std::vector<ShapeDefinition> shapeDefinitions;
  std::vector<Relationship> relationships;
  std::vector<ItemTransformation> transformations;
  std::vector<Placement> placements;

  // A document file (DOCUMENT_FILE) that a product definition names as a document of it,
  // itself or through an applied document reference: where its shape is, when the file
  // holds none of it. name is its id, or its name when the id is empty.
  struct ExternalFile {
    std::size_t product = kNone;
    std::int64_t number = 0;
    std::string name;
  };
  // Those the definitions name, in the order of the definitions, then those the
  // references assign, in the order of the references.
  std::vector<ExternalFile> externalFiles;
  // Lines of what the reader left out before the structure was made (the file's header),
  // in the order noted.
  std::vector<std::string> notes;
};
