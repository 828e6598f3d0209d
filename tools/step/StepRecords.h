// StepRecords: the entity instances that a scan of a STEP file keeps, as compact records
// of what the structure reads of each (a product's id and name, a usage's products, an
// axis placement's point and directions, ...), and the StepFacts that they make once the
// whole file is read.
//
// The scan parses an instance into Values and hands them to Keep, which checks them as
// the type wants them (the count of parameters, a string, a reference, a list, a real)
// and records a failure on the instance when they are not. References are checked when
// the facts are made: each must name an instance that the file defines, of a type that
// fits. A failure stops the reading only when the structure reaches the instance, and
// the first in the file wins: "#35 (NEXT_ASSEMBLY_USAGE_OCCURRENCE): Parameter n0.5
// (product_definition_relationship.related_product_definition) : Entity has illegal
// type", in the words of Open CASCADE's checks, so that both readers refuse alike.
// One owner, one thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "StepEntityIndex.h"
#include "StepFacts.h"
#include "StepNumberMap.h"

class StepRecords {
 public:
  // One parameter of an instance as the scan parsed it. A list is followed by its
  // elements, a typed value (LENGTH_MEASURE(25.4)) by the list of what it holds: size
  // counts the values of a subtree, itself included.
  struct Value {
    enum class Kind : std::uint8_t {
      Missing,  // $
      Derived,  // *
      Reference,
      Integer,
      Real,
      String,       // text: between the quotes, as written
      Enumeration,  // text: between the dots
      Binary,
      List,
      Typed,  // text: the type's name
    };
    Kind kind = Kind::Missing;
    std::uint32_t size = 1;
    std::uint32_t count = 0;   // elements of a list
    std::uint32_t number = 0;  // of a reference
    std::uint32_t length = 0;  // of text
    const char* text = nullptr;
    double real = 0;  // of a real or an integer
  };

  // Keeps instance number of type code (StepSchema), parsed into values: values[0] is
  // the list of its parameters, or for a complex instance the list of its parts, each a
  // typed value. offset is where it starts in the file.
  void Keep(std::uint8_t code, std::uint32_t number, std::uint64_t offset, const Value* values);
  // The numbers that the instances kept since the last Clear refer to, so that the scan
  // keeps those too.
  const std::vector<std::uint32_t>& Referenced() const { return _referenced; }
  void ClearReferenced() { _referenced.clear(); }
  // What the records hold, in bytes (an estimate of their memory).
  std::size_t Bytes() const;

  // The facts, the records taken. Throws ProductStructureError naming origin for the
  // first failure, in the file's order, of an instance that the structure reaches, and
  // for a file without product definitions.
  StepFacts TakeFacts(const StepEntityIndex& index, const std::string& origin);

 private:
  using Ref = std::uint32_t;
  static constexpr Ref kNoRef = 0xFFFFFFFF;
  static constexpr std::uint32_t kMissing = 0xFFFFFFFF;

  struct Record {
    Ref number = 0;
    std::uint8_t code = 0;
    bool failed = false;
    std::uint64_t offset = 0;
  };
  struct Product : Record {
    std::string id, name;
  };
  struct Formation : Record {
    Ref product = kNoRef;
  };
  struct Definition : Record {
    Ref formation = kNoRef;
    std::uint32_t first = 0, count = 0;  // its documents, in _refs
  };
  struct Usage : Record {
    std::string id, name;
    Ref relating = kNoRef, related = kNoRef;
  };
  struct Shape : Record {  // a property definition, of a product's shape or of another
    Ref definition = kNoRef;
  };
  struct ShapeDefinition : Record {
    Ref definition = kNoRef, representation = kNoRef;
  };
  struct Placement : Record {
    Ref relationship = kNoRef, shape = kNoRef;
  };
  struct Relationship : Record {
    bool withTransformation = false;
    // Of a complex instance: whether it is of the usual parts, or else its label.
    bool usual = false;
    Ref one = kNoRef, two = kNoRef, transformation = kNoRef;
    std::string type;
  };
  struct Transformation : Record {
    Ref one = kNoRef, two = kNoRef;
  };
  struct Representation : Record {
    std::uint32_t first = 0, count = 0;  // its items, in _refs
    Ref context = kNoRef;
  };
  struct Axis : Record {
    Ref location = kNoRef, axis = kNoRef, direction = kNoRef;
  };
  struct Vector : Record {  // a point or a direction
    std::uint32_t count = 0;
    std::array<double, 3> values{};
  };
  struct Operator : Record {
    Ref axis1 = kNoRef, axis2 = kNoRef, origin = kNoRef, axis3 = kNoRef;
    bool hasScale = false;
    double scale = 1.0;
  };
  struct Mapped : Record {
    Ref source = kNoRef, target = kNoRef;
  };
  struct Map : Record {
    Ref origin = kNoRef, representation = kNoRef;
  };
  struct Context : Record {
    bool assignsUnits = false;
    std::uint32_t first = 0, count = 0;  // its units, in _refs
  };
  struct Unit : Record {
    StepFacts::Unit::Kind kind = StepFacts::Unit::Kind::Other;
    bool length = false, metre = false;
    int prefix = -1;
    std::string name;
    Ref factor = kNoRef;
  };
  struct Measure : Record {
    bool readable = false;
    double value = 0;
    Ref unit = kNoRef;
  };
  struct OtherFile : Record {
    Ref source = kNoRef;
    std::string product;
  };
  struct Source : Record {
    std::string file;
  };
  struct Document : Record {  // a document file: its id, or its name
    std::string name;
  };
  struct DocumentReference : Record {
    Ref document = kNoRef;
    std::uint32_t first = 0, count = 0;  // its items, in _refs
  };

  class Parameters;
  class Making;

  // "#42 (PRODUCT)": a record as messages name it; a complex one, as Open CASCADE names
  // its type ("#64 ((REPRESENTATION_RELATIONSHIP,...))").
  static std::string Label(const Record& record);

  // The index of number's record in the vector of its category; kMissing for none.
  std::uint32_t Find(std::uint32_t number) const;
  template <typename R>
  R& Add(std::vector<R>& records, std::uint8_t code, std::uint32_t number, std::uint64_t offset);
  void Fail(Record& record, const std::string& what);
  Ref Referenced(Ref ref);

  std::vector<Product> _products;
  std::vector<Formation> _formations;
  std::vector<Definition> _definitions;
  std::vector<Usage> _usages;
  std::vector<Shape> _shapes;
  std::vector<ShapeDefinition> _shapeDefinitions;
  std::vector<Placement> _placements;
  std::vector<Relationship> _relationships;
  std::vector<Transformation> _transformations;
  std::vector<Representation> _representations;
  std::vector<Axis> _axes;
  std::vector<Vector> _points, _directions;
  std::vector<Operator> _operators;
  std::vector<Mapped> _mapped;
  std::vector<Map> _maps;
  std::vector<Context> _contexts;
  std::vector<Unit> _units;
  std::vector<Measure> _measures;
  std::vector<OtherFile> _otherFiles;
  std::vector<Source> _sources;
  std::vector<Document> _documents;
  std::vector<DocumentReference> _documentReferences;
  std::vector<Ref> _refs;  // the lists of representations and contexts
  // From a number to its record's index: an array by number while it takes no more
  // memory than the records (a file of assemblies keeps most of its instances), a hash
  // table from then on (a file of geometry keeps few).
  void Index(std::uint32_t number, std::uint32_t index);
  std::vector<std::uint32_t> _byNumber;
  bool _hashed = false;
  StepNumberMap _hashedNumbers;
  std::size_t _textBytes = 0;
  // The first failure of each failed record, by number: its message.
  std::unordered_map<std::uint32_t, std::string> _failures;
  std::vector<std::uint32_t> _referenced;
};
