/*
 * Turns the instances that a scan of a STEP file hands over one at a time into compact records,
 * and those records into the facts of the product structure. Keep reads the flat parameter values
 * of one instance through Parameters and appends a record to the vector of its category; a bad
 * parameter marks the record as failed and does not stop the reading. TakeFacts then runs Making,
 * which follows the references from record to record by entity number and lets records go along
 * the way. It has to come after the last Keep, because its tables are sized from the record
 * vectors. Failures are weighed in Making: of those that the structure reaches, the earliest in
 * the file is thrown.
 */
#include "StepRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "ProductStructure.h"
#include "StepMotion.h"
#include "StepSchema.h"
#include "StepStringDecoder.h"

namespace {

using Category = StepSchema::Category;
using Value = StepRecords::Value;
using Kind = Value::Kind;

// The text is bounded by its length, not by a terminator, so it has to be copied with both.
std::string Text(const Value& value) { return std::string(value.text, value.length); }

// The SI prefixes in the order of StepFacts::Unit::prefix.
constexpr const char* kPrefixes[] = {"EXA",   "PETA", "TERA",  "GIGA",  "MEGA",  "KILO",
                                     "HECTO", "DECA", "DECI",  "CENTI", "MILLI", "MICRO",
                                     "NANO",  "PICO", "FEMTO", "ATTO"};

// Returns the place in kPrefixes, so MILLI gives 10, and -1 for a prefix left out or not known.
// The lengths are compared first because strncmp over the value's length alone would take DEC for
// DECA.
int PrefixOf(const Value& value) {
  if (value.kind != Kind::Enumeration) return -1;
  for (int i = 0; i < static_cast<int>(sizeof kPrefixes / sizeof kPrefixes[0]); ++i)
    if (value.length == std::strlen(kPrefixes[i]) &&
        std::strncmp(value.text, kPrefixes[i], value.length) == 0)
      return i;
  return -1;
}

// The name is given without the dots that enclose it in the file, as the value's text holds it.
bool IsEnumeration(const Value& value, const char* name) {
  return value.kind == Kind::Enumeration && value.length == std::strlen(name) &&
         std::strncmp(value.text, name, value.length) == 0;
}

// Callers read value.real after this test for both kinds, so an integer counts as a real number
// wherever one is wanted.
bool IsNumber(const Value& value) {
  return value.kind == Kind::Real || value.kind == Kind::Integer;
}

// The parts of nearly every complex relationship of representations, as Open CASCADE
// names the type they make.
constexpr const char* kUsualParts[] = {"REPRESENTATION_RELATIONSHIP",
                                       "REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION",
                                       "SHAPE_REPRESENTATION_RELATIONSHIP"};
// Label prints this text for instances whose parts matched kUsualParts, so the two must name the
// same parts in the same order.
constexpr char kUsualRelationship[] =
    "(REPRESENTATION_RELATIONSHIP,REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION,"
    "SHAPE_REPRESENTATION_RELATIONSHIP)";

// Whether a complex instance (values[0] the list of its parts) is made of the usual parts.
bool IsUsualRelationship(const Value* values) {
  if (values->count != 3) return false;
  // Values lie flat, depth first: the children of a list start in the slot after it, and size
  // counts the slots of a value with all that it holds, so adding it leads to the next sibling.
  // LENGTH_MEASURE(25.4) takes three slots: the typed value, its list and the number.
  const Value* part = values + 1;
  // The parts are compared in order. The same three names in another order are not the usual ones,
  // and the record then gets a label made from its own names.
  for (const char* name : kUsualParts) {
    if (part->length != std::strlen(name) || std::strncmp(part->text, name, part->length) != 0)
      return false;
    part += part->size;
  }
  return true;
}

}  // namespace

// The parameters of one instance (or one part of a complex one) as Keep reads them: each
// accessor returns what it can read, and records on the record the first parameter that
// is not of the kind wanted, in Open CASCADE's words.
class StepRecords::Parameters {
 public:
  // Messages name the instance by StepRecords::Label.
  Parameters(StepRecords& records, Record& record, const Value* list)
      : _records(records), _record(record), _count(list->count) {
    // Children differ in size, so they can be reached only one after the other; their addresses
    // are noted once here and At then finds a parameter directly. _count keeps the true number
    // even beyond kKept, so that CountIs judges the whole instance.
    const Value* child = list + 1;
    for (std::uint32_t i = 0; i < list->count && i < kKept; ++i) {
      _values[i] = child;
      child += child->size;
    }
  }

  std::size_t Count() const { return _count; }
  // Keep calls this before it reads by position. After a false answer it leaves the record in
  // place with its default fields, marked as failed, so that references to the entity still find
  // it.
  bool CountIs(int wanted, const char* countName) {
    if (static_cast<int>(_count) == wanted) return true;
    Fail("Count of Parameters is not " + std::to_string(wanted) + " for " + countName);
    return false;
  }
  // Parameters are numbered from 1, as in the messages. Null stands for a number outside the
  // instance or beyond the ones kept, and the readers below treat it as a parameter of the wrong
  // kind.
  const Value* At(std::size_t k) const {
    return k >= 1 && k <= std::min<std::size_t>(_count, kKept) ? _values[k - 1] : nullptr;
  }

  // A string parameter; optional ones may be left out ($).
  std::string String(std::size_t k, const char* name, bool optional = false,
                     const char* prefix = "") {
    // A parameter left out gives an empty string without a failure only if it is optional. A
    // position that the instance does not have fails even then, since At gives null and not a
    // Missing value.
    const Value* value = At(k);
    if (value && value->kind == Kind::String)
      return StepStringDecoder::Decode(value->text, value->length);
    if (!(optional && value && value->kind == Kind::Missing))
      Fail(std::string(prefix) + Parameter(k, name) + " not a quoted String");
    return std::string();
  }
  // A reference to an entity; a select (a choice of types) tells another parameter than a
  // reference apart from one left out.
  Ref Reference(std::size_t k, const char* name, bool optional = false, bool select = false) {
    const Value* value = At(k);
    // Each reference read passes through Referenced, so its number is also noted in _referenced; a
    // new reader of references has to do the same.
    if (value && value->kind == Kind::Reference) return _records.Referenced(value->number);
    if (value && value->kind == Kind::Missing && optional) return kNoRef;
    // The wording depends on what stands there: for a select, a number in place of the reference
    // is an illegal parameter type, while a $ that is not allowed is "not an Entity".
    Fail(Parameter(k, name) + (select && value && value->kind != Kind::Missing
                                   ? " : illegal parameter type"
                                   : " not an Entity"));
    return kNoRef;
  }
  // A list of references, appended to out; element names each element in messages.
  void References(std::size_t k, const char* name, const char* element, std::vector<Ref>& out) {
    const Value* value = At(k);
    if (!value || value->kind != Kind::List) {
      Fail(Parameter(k, name) + " not a LIST");
      return;
    }
    const Value* child = value + 1;
    // A wrong element is reported by its place in the list, not in the instance, and skipped. The
    // elements after it then move up by one in out, but the record is marked as failed by that
    // time.
    for (std::uint32_t i = 0; i < value->count; ++i, child += child->size) {
      if (child->kind == Kind::Reference)
        out.push_back(_records.Referenced(child->number));
      else
        Fail(Parameter(i + 1, element) + " not an Entity");
    }
  }
  // A list of reals: the first three (count tells how many the list has).
  void Reals(std::size_t k, const char* name, std::array<double, 3>& out, std::uint32_t& count) {
    const Value* value = At(k);
    count = 0;
    if (!value || value->kind != Kind::List) {
      Fail(Parameter(k, name) + " not a LIST");
      return;
    }
    const Value* child = value + 1;
    // count goes on past three while only three values are stored. A list of two numbers ends with
    // count 2, which VectorOf takes as unusable; one of four ends with 4 and its first three are
    // used.
    for (std::uint32_t i = 0; i < value->count; ++i, child += child->size) {
      if (!IsNumber(*child)) {
        Fail(Parameter(i + 1, name) + " not a Real");
        continue;
      }
      if (count < 3) out[count] = child->real;
      ++count;
    }
  }
  // Checks that parameter k is a list, or a reference, which nothing here follows.
  void List(std::size_t k, const char* name) {
    // The result is only a failure or none: the parameter is checked because a wrong one must be
    // reported, but nothing of it is stored.
    if (!At(k) || At(k)->kind != Kind::List) Fail(Parameter(k, name) + " not a LIST");
  }
  void Entity(std::size_t k, const char* name) {
    if (!At(k) || At(k)->kind != Kind::Reference) Fail(Parameter(k, name) + " not an Entity");
  }
  // An optional real: whether it is there.
  bool Real(std::size_t k, const char* name, double& out) {
    // out is left untouched unless a number is there, so the caller sets the default. A parameter
    // left out gives false without a failure; anything else gives false with one.
    const Value* value = At(k);
    if (value && IsNumber(*value)) {
      out = value->real;
      return true;
    }
    if (!(value && value->kind == Kind::Missing)) Fail(Parameter(k, name) + " not a Real");
    return false;
  }

 private:
  static std::string Parameter(std::size_t k, const char* name) {
    // Gives for example "Parameter n0.3 (of_product)".
    return "Parameter n0." + std::to_string(k) + " (" + name + ")";
  }
  void Fail(const std::string& what) {
    // Only the first failure of a record counts. Leaving here also saves making a label and
    // message that StepRecords::Fail would drop.
    if (_record.failed) return;
    _records.Fail(_record, StepRecords::Label(_record) + ": " + what);
  }

  // The parameters of the types read here are few: more are counted, not kept.
  static constexpr std::size_t kKept = 12;
  StepRecords& _records;
  Record& _record;
  std::size_t _count;
  const Value* _values[kKept] = {};
};

// Complex relationships are named by their parts, because the schema's single name for their code
// would not tell which parts they have. For the others the label is the number and the type, such
// as "#25 (PRODUCT_DEFINITION)".
std::string StepRecords::Label(const Record& record) {
  if (StepSchema::CategoryOf(record.code) == Category::RepRelationship) {
    // The cast holds because Keep puts records with a code of this category in _relationships and
    // nowhere else. A new category that shares the vector, or a code kept elsewhere, would break
    // it.
    const Relationship& relationship = static_cast<const Relationship&>(record);
    if (relationship.usual)
      return "#" + std::to_string(record.number) + " (" + kUsualRelationship + ")";
    // type is already the whole label, number included, as complexLabel made it.
    if (!relationship.type.empty()) return relationship.type;
  }
  return "#" + std::to_string(record.number) + " (" + StepSchema::Of(record.code).name + ")";
}

// Answers with the place of a record in the vector of its category, or kMissing if none was kept
// under that number. The place alone does not tell the vector; the caller takes the category from
// the entity's code.
std::uint32_t StepRecords::Find(std::uint32_t number) const {
  if (!_hashed) return number < _byNumber.size() ? _byNumber[number] : kMissing;
  const std::uint32_t* index = _hashedNumbers.Find(number);
  return index ? *index : kMissing;
}

// Numbers are looked up in a plain array as long as it pays, and in a hash table once they are too
// sparse for that. The change goes one way and happens at most once between resets.
void StepRecords::Index(std::uint32_t number, std::uint32_t index) {
  if (!_hashed && number >= _byNumber.size()) {
    // The size doubles from 1024, or from what the array has, until the number fits: for 5000 in
    // an empty array it goes 1024, 2048, 4096, 8192.
    std::size_t size = std::max<std::size_t>(1024, _byNumber.size());
    while (size <= number) size *= 2;
    constexpr std::size_t kAlways = std::size_t(4) << 20;  // bytes the array may always take
    // Up to 4 MiB, which is 1,048,576 slots of four bytes, the array is always allowed. Number
    // 1,048,576 needs twice as many slots, 8 MiB, and gets them only if the records already take
    // that much; otherwise a few high numbers would cost far more than the records themselves.
    if (size * sizeof(std::uint32_t) <= std::max(kAlways, Bytes())) {
      // New slots are filled with kMissing, which is what Find returns for numbers without a
      // record.
      _byNumber.resize(size, kMissing);
    } else {
      // The entries made so far move to the table, since Find looks in one of the two and not in
      // both.
      for (std::size_t n = 0; n < _byNumber.size(); ++n)
        if (_byNumber[n] != kMissing)
          _hashedNumbers.Insert(static_cast<std::uint32_t>(n)) = _byNumber[n];
      // Assigning a new vector gives the array's memory back, which clear would keep.
      _byNumber = std::vector<std::uint32_t>();
      _hashed = true;
    }
  }
  if (_hashed)
    _hashedNumbers.Insert(number) = index;
  else
    _byNumber[number] = index;
}

// Indexes the number first, while the size of the vector is still the place that the new record
// will take. The reference returned holds until the next record is added to the same vector, so
// Keep finishes one record before another is begun.
template <typename R>
R& StepRecords::Add(std::vector<R>& records, std::uint8_t code, std::uint32_t number,
                    std::uint64_t offset) {
  Index(number, static_cast<std::uint32_t>(records.size()));
  records.emplace_back();
  R& record = records.back();
  record.number = number;
  record.code = code;
  record.offset = offset;
  return record;
}

// The flag and the message are set together: Making looks the message up by entity number as soon
// as it sees the flag, and counts on finding it.
void StepRecords::Fail(Record& record, const std::string& what) {
  if (record.failed) return;
  record.failed = true;
  _failures.emplace(record.number, what);
}

// Notes the number and hands it back unchanged, so that a call can stand where the reference is
// stored. A number referred to twice is noted twice.
StepRecords::Ref StepRecords::Referenced(Ref ref) {
  _referenced.push_back(ref);
  return ref;
}

// Sums capacities, not sizes, because a vector holds what it has reserved. Index compares its
// array with this sum, so the vector of a new kind of record has to be added here, and strings
// kept in records have to be counted in _textBytes.
std::size_t StepRecords::Bytes() const {
  std::size_t bytes = _byNumber.capacity() * sizeof(std::uint32_t) + _hashedNumbers.Bytes() +
                      _refs.capacity() * sizeof(Ref) + _textBytes;
  bytes += _products.capacity() * sizeof(Product) + _formations.capacity() * sizeof(Formation);
  bytes += _definitions.capacity() * sizeof(Definition) + _usages.capacity() * sizeof(Usage);
  bytes +=
      _shapes.capacity() * sizeof(Shape) + _shapeDefinitions.capacity() * sizeof(ShapeDefinition);
  bytes += _placements.capacity() * sizeof(Placement);
  bytes += _relationships.capacity() * sizeof(Relationship);
  bytes += _transformations.capacity() * sizeof(Transformation);
  bytes += _representations.capacity() * sizeof(Representation);
  bytes += _axes.capacity() * sizeof(Axis) + _operators.capacity() * sizeof(Operator);
  bytes += (_points.capacity() + _directions.capacity()) * sizeof(Vector);
  bytes += _mapped.capacity() * sizeof(Mapped) + _maps.capacity() * sizeof(Map);
  bytes += _contexts.capacity() * sizeof(Context) + _units.capacity() * sizeof(Unit);
  bytes += _measures.capacity() * sizeof(Measure) + _otherFiles.capacity() * sizeof(OtherFile);
  bytes += _sources.capacity() * sizeof(Source) + _documents.capacity() * sizeof(Document);
  bytes += _documentReferences.capacity() * sizeof(DocumentReference);
  return bytes;
}

// Takes one instance: values[0] is the list of its parameters, or of its parts if it is complex.
// The record is added before anything is checked, so an instance that fails still has one, and its
// failure matters only if Making reaches it. Parameters read without using the result are read for
// their check alone.
void StepRecords::Keep(std::uint8_t code, std::uint32_t number, std::uint64_t offset,
                       const Value* values) {
  const StepSchema::Type& type = StepSchema::Of(code);
  // The parts of a complex instance, by name.
  const auto part = [values](const char* name) -> const Value* {
    // Gives the parameter list of the part, which lies in the slot after its name, or null if the
    // instance has no such part.
    const Value* child = values + 1;
    for (std::uint32_t i = 0; i < values->count; ++i, child += child->size)
      if (child->kind == Kind::Typed && child->length == std::strlen(name) &&
          std::strncmp(child->text, name, child->length) == 0)
        return child + 1;
    return nullptr;
  };
  // The label of a complex instance: its parts' names, as Open CASCADE writes them.
  const auto complexLabel = [values, number]() {
    // An instance #12 with parts A and B gives "#12 ((A,B))", the same form that Label gives the
    // usual relationships.
    std::string names;
    const Value* child = values + 1;
    for (std::uint32_t i = 0; i < values->count; ++i, child += child->size)
      names += (i == 0 ? "" : ",") + Text(*child);
    return "#" + std::to_string(number) + " ((" + names + "))";
  };
  switch (type.category) {
    case Category::Product: {
      Product& r = Add(_products, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      r.id = p.String(1, "id");
      r.name = p.String(2, "name");
      p.String(3, "description", true);
      p.List(4, "frame_of_reference");
      // The strings' memory lies outside the record, so the vector's capacity does not show it; it
      // is added here for Bytes.
      _textBytes += r.id.capacity() + r.name.capacity();
      break;
    }
    case Category::Formation: {
      Formation& r = Add(_formations, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      p.String(1, "id");
      p.String(2, "description", true);
      r.product = p.Reference(3, "of_product");
      break;
    }
    case Category::Definition: {
      Definition& r = Add(_definitions, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      p.String(1, "id");
      p.String(2, "description", true);
      r.formation = p.Reference(3, "formation");
      p.Entity(4, "frame_of_reference");
      // A definition with associated documents names them itself.
      if (type.parameters == 5) {
        // Lists of references share _refs, and a record keeps only its range there. With 40
        // entries present, a list of three gives first 40 and count 3. Nothing else may append to
        // _refs between taking first and taking count.
        r.first = static_cast<std::uint32_t>(_refs.size());
        p.References(5, "documentation_ids", "document", _refs);
        r.count = static_cast<std::uint32_t>(_refs.size() - r.first);
      }
      break;
    }
    case Category::Usage: {
      Usage& r = Add(_usages, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      r.id = p.String(1, "product_definition_relationship.id");
      r.name = p.String(2, "product_definition_relationship.name");
      p.String(3, "product_definition_relationship.description", true);
      r.relating = p.Reference(4, "product_definition_relationship.relating_product_definition",
                               false, true);
      r.related =
          p.Reference(5, "product_definition_relationship.related_product_definition", false, true);
      p.String(6, "reference_designator", true);
      _textBytes += r.id.capacity() + r.name.capacity();
      break;
    }
    case Category::Shape:
    case Category::Property: {
      // Both categories share one vector; the code in the record tells them apart later, when Run
      // makes facts of all shapes but of a property only where something refers to it.
      Shape& r = Add(_shapes, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      const bool shape = type.category == Category::Shape;
      p.String(1, shape ? "property_definition.name" : "name");
      p.String(2, shape ? "property_definition.description" : "description", true);
      r.definition =
          p.Reference(3, shape ? "property_definition.definition" : "definition", false, true);
      break;
    }
    case Category::ShapeDefinition: {
      ShapeDefinition& r = Add(_shapeDefinitions, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      r.definition = p.Reference(1, "property_definition_representation.definition", false, true);
      r.representation = p.Reference(2, "property_definition_representation.used_representation");
      break;
    }
    case Category::Placement: {
      Placement& r = Add(_placements, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      r.relationship = p.Reference(1, "representation_relation");
      r.shape = p.Reference(2, "represented_product_relation");
      break;
    }
    case Category::RepRelationship: {
      Relationship& r = Add(_relationships, code, number, offset);
      const bool complex = code == StepSchema::kComplexRelationship;
      // Most complex relationships are of the same three parts, named without a copy.
      if (complex) {
        r.usual = IsUsualRelationship(values);
        if (!r.usual) r.type = complexLabel();
      }
      // In a complex instance the four common parameters stand in a part of their own and the
      // transformation in another; a simple instance has them in one list, with the transformation
      // as the fifth.
      const Value* base = complex ? part("REPRESENTATION_RELATIONSHIP") : values;
      Parameters p(*this, r, base);
      if (!p.CountIs(complex ? 4 : type.parameters,
                     complex ? "representation_relationship" : type.countName))
        break;
      p.String(1, "name");
      p.String(2, "description", true);
      r.one = p.Reference(3, "rep_1");
      r.two = p.Reference(4, "rep_2");
      const Value* with =
          complex ? part("REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION") : nullptr;
      if (with) {
        // q reports on the same record as p, so a failure already found in the common parameters
        // stays the one that is told.
        Parameters q(*this, r, with);
        r.withTransformation = true;
        if (q.CountIs(1, "representation_relationship_with_transformation"))
          r.transformation = q.Reference(1, "transformation_operator", false, true);
      } else if (!complex && type.parameters == 5) {
        r.withTransformation = true;
        r.transformation = p.Reference(5, "transformation_operator", false, true);
      }
      break;
    }
    case Category::Transformation: {
      Transformation& r = Add(_transformations, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      p.String(1, "name");
      p.String(2, "description", true);
      r.one = p.Reference(3, "transform_item_1");
      r.two = p.Reference(4, "transform_item_2");
      break;
    }
    case Category::Representation: {
      Representation& r = Add(_representations, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      p.String(1, "name");
      r.first = static_cast<std::uint32_t>(_refs.size());
      // A failed element is not appended, so count is the number of references read, which may be
      // less than the length of the list.
      p.References(2, "items", "representation_item", _refs);
      r.count = static_cast<std::uint32_t>(_refs.size() - r.first);
      r.context = p.Reference(3, "context_of_items");
      break;
    }
    case Category::Axis: {
      Axis& r = Add(_axes, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      p.String(1, "name");
      r.location = p.Reference(2, "location");
      r.axis = p.Reference(3, "axis", true);
      r.direction = p.Reference(4, "ref_direction", true);
      break;
    }
    case Category::Point:
    case Category::Direction: {
      const bool point = type.category == Category::Point;
      // Points and directions have the same form and the same record but separate vectors, so a
      // place found by number has to be used with the vector of the right category, as VectorOf
      // does.
      Vector& r = Add(point ? _points : _directions, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      p.String(1, "name", false, point ? "Set to empty string : " : "");
      p.Reals(2, point ? "coordinates" : "direction_ratios", r.values, r.count);
      break;
    }
    case Category::Operator: {
      Operator& r = Add(_operators, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      // The first two parameters are passed over; the ones read keep the numbers they have in the
      // whole instance, which the messages give.
      p.String(3, "name");
      r.axis1 = p.Reference(4, "axis1", true);
      r.axis2 = p.Reference(5, "axis2", true);
      r.origin = p.Reference(6, "local_origin");
      r.hasScale = p.Real(7, "scale", r.scale);
      // A scale left out means 1, so that scale can be used without asking; hasScale still tells
      // whether the file stated one.
      if (!r.hasScale) r.scale = 1.0;
      r.axis3 = p.Reference(8, "axis3", true);
      break;
    }
    case Category::Mapped: {
      Mapped& r = Add(_mapped, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      p.String(1, "name");
      r.source = p.Reference(2, "mapping_source");
      r.target = p.Reference(3, "mapping_target");
      break;
    }
    case Category::Map: {
      Map& r = Add(_maps, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      r.origin = p.Reference(1, "mapping_origin");
      r.representation = p.Reference(2, "mapped_representation");
      break;
    }
    case Category::Context: {
      // Read as leniently as the units are used: the units of a context that assigns them.
      Context& r = Add(_contexts, code, number, offset);
      const Value* units = nullptr;
      if (code == StepSchema::kComplexContext) {
        // The units are the first parameter of this part of a complex context, but the third of a
        // simple one, after two that are stepped over below. Any other simple context leaves units
        // null and is kept as one that assigns none.
        const Value* assigned = part("GLOBAL_UNIT_ASSIGNED_CONTEXT");
        units = assigned && assigned->count >= 1 ? assigned + 1 : nullptr;
      } else if (std::strcmp(type.name, "GLOBAL_UNIT_ASSIGNED_CONTEXT") == 0 &&
                 values->count == 3) {
        const Value* child = values + 1;
        for (int i = 0; i < 2; ++i) child += child->size;
        units = child;
      }
      if (units && units->kind == Kind::List) {
        r.assignsUnits = true;
        r.first = static_cast<std::uint32_t>(_refs.size());
        const Value* child = units + 1;
        // An element that is no reference is kept as kNoRef and not dropped, so that the others
        // keep their places; it becomes a unit of kNone in the context's fact.
        for (std::uint32_t i = 0; i < units->count; ++i, child += child->size)
          _refs.push_back(child->kind == Kind::Reference ? Referenced(child->number) : kNoRef);
        r.count = static_cast<std::uint32_t>(_refs.size() - r.first);
      }
      break;
    }
    case Category::Unit: {
      Unit& r = Add(_units, code, number, offset);
      const Value* si = nullptr;
      const Value* converted = nullptr;
      if (code == StepSchema::kComplexUnit) {
        // The parts of a complex unit say separately that it is a length and how it is defined, so
        // both are looked up here; a simple instance has only its type name to go by.
        si = part("SI_UNIT");
        converted = part("CONVERSION_BASED_UNIT");
        r.length = part("LENGTH_UNIT") != nullptr;
      } else if (std::strcmp(type.name, "LENGTH_UNIT") == 0) {
        r.length = true;
      }
      // A simple instance also states the dimensions of the named unit, first.
      const std::uint32_t skip = code == StepSchema::kComplexUnit ? 0 : 1;
      if (!si && std::strcmp(type.name, "SI_UNIT") == 0) si = values;
      if (!converted && std::strcmp(type.name, "CONVERSION_BASED_UNIT") == 0) converted = values;
      const auto at = [](const Value* list, std::uint32_t k) -> const Value* {
        // Null for a position beyond the list, which leaves the fields below at their defaults
        // instead of failing the record.
        if (k >= list->count) return nullptr;
        const Value* child = list + 1;
        for (std::uint32_t i = 0; i < k; ++i) child += child->size;
        return child;
      };
      // An instance with both parts is read as an SI unit.
      if (si) {
        r.kind = StepFacts::Unit::Kind::Si;
        const Value* prefix = at(si, skip);
        const Value* name = at(si, skip + 1);
        // SI_UNIT(.MILLI.,.METRE.) as a part gives prefix 10 and metre true; with $ for the prefix
        // it gives -1 and metre true.
        if (prefix) r.prefix = PrefixOf(*prefix);
        r.metre = name && IsEnumeration(*name, "METRE");
      } else if (converted) {
        r.kind = StepFacts::Unit::Kind::Conversion;
        const Value* name = at(converted, skip);
        const Value* factor = at(converted, skip + 1);
        if (name && name->kind == Kind::String)
          r.name = StepStringDecoder::Decode(name->text, name->length);
        if (factor && factor->kind == Kind::Reference) r.factor = Referenced(factor->number);
        _textBytes += r.name.capacity();
      }
      break;
    }
    case Category::Measure: {
      Measure& r = Add(_measures, code, number, offset);
      Parameters p(*this, r, values);
      if (!p.CountIs(type.parameters, type.countName)) break;
      const Value* value = p.At(1);
      // A typed measure (LENGTH_MEASURE(25.4)) or a plain number.
      if (value && value->kind == Kind::Typed && value[1].count == 1 && IsNumber(value[2])) {
        r.readable = true;
        r.value = value[2].real;
      } else if (value && IsNumber(*value)) {
        r.readable = true;
        r.value = value->real;
      }
      r.unit = p.Reference(2, "unit_component", false, true);
      break;
    }
    case Category::OtherFile: {
      // Open CASCADE reads these by name only: what the note tells is read, nothing checked.
      OtherFile& r = Add(_otherFiles, code, number, offset);
      Parameters p(*this, r, values);
      // At is used directly here and in the document cases below because the reading methods would
      // record a failure; what cannot be read stays empty.
      if (p.At(1) && p.At(1)->kind == Kind::Reference) r.source = Referenced(p.At(1)->number);
      if (p.At(2) && p.At(2)->kind == Kind::String)
        r.product = StepStringDecoder::Decode(p.At(2)->text, p.At(2)->length);
      _textBytes += r.product.capacity();
      break;
    }
    case Category::Document: {
      // Read as leniently as Open CASCADE's reading uses it: its id, or its name.
      Document& r = Add(_documents, code, number, offset);
      Parameters p(*this, r, values);
      for (const std::size_t k : {std::size_t(1), std::size_t(2)}) {
        const Value* text = p.At(k);
        // The second parameter is read only if the first is no string or an empty one.
        if (r.name.empty() && text && text->kind == Kind::String)
          r.name = StepStringDecoder::Decode(text->text, text->length);
      }
      _textBytes += r.name.capacity();
      break;
    }
    case Category::DocumentReference: {
      DocumentReference& r = Add(_documentReferences, code, number, offset);
      Parameters p(*this, r, values);
      if (p.At(1) && p.At(1)->kind == Kind::Reference) r.document = Referenced(p.At(1)->number);
      const Value* items = p.At(3);
      r.first = static_cast<std::uint32_t>(_refs.size());
      if (items && items->kind == Kind::List) {
        const Value* child = items + 1;
        // Elements that are no references are left out without a failure; nothing later reports
        // the items by their place in the list.
        for (std::uint32_t i = 0; i < items->count; ++i, child += child->size)
          if (child->kind == Kind::Reference) _refs.push_back(Referenced(child->number));
      }
      r.count = static_cast<std::uint32_t>(_refs.size() - r.first);
      break;
    }
    case Category::Source: {
      Source& r = Add(_sources, code, number, offset);
      Parameters p(*this, r, values);
      const Value* id = p.At(1);
      // The id may be wrapped in a type, such as IDENTIFIER('other.stp'). Two slots on, past the
      // typed value and its list, stands the string.
      if (id && id->kind == Kind::Typed && id[1].count == 1) id += 2;
      if (id && id->kind == Kind::String) r.file = StepStringDecoder::Decode(id->text, id->length);
      _textBytes += r.file.capacity();
      break;
    }
    // Nothing is kept and the number is not indexed, so Find answers kMissing for it.
    default:
      break;
  }
}

// The facts of the records, each made once and found again by its record; every
// reference checked on the way.
class StepRecords::Making {
 public:
  // One slot for each record, kNone until its fact is made. The tables outlive the records: once a
  // kind is freed they are the way to its facts, so they must be sized before Run starts freeing.
  Making(StepRecords& records, const StepEntityIndex& index) : _r(records), _index(index) {
    _productOf.assign(_r._definitions.size(), kNone);
    _usageOf.assign(_r._usages.size(), kNone);
    _shapeOf.assign(_r._shapes.size(), kNone);
    _relationshipOf.assign(_r._relationships.size(), kNone);
    _representationOf.assign(_r._representations.size(), kNone);
    _axisOf.assign(_r._axes.size(), kNone);
    _operatorOf.assign(_r._operators.size(), kNone);
    _mappedOf.assign(_r._mapped.size(), kNone);
    _mapOf.assign(_r._maps.size(), kNone);
    _contextOf.assign(_r._contexts.size(), kNone);
    _unitOf.assign(_r._units.size(), kNone);
  }

  // The facts of each kind are made once, in an order in which the records of a kind
  // are let go as soon as no fact is left to make of them: what the reading holds at its
  // peak is then little more than the facts.
  StepFacts Run(const std::string& origin) {
    _facts.products.reserve(_r._definitions.size());
    // Each definition gives a product, even one whose formation cannot be followed, so the
    // products stand in the order of the definitions.
    for (std::size_t i = 0; i < _r._definitions.size(); ++i) AddProduct(i);
    AddExternalFiles();
    _facts.usages.reserve(_r._usages.size());
    for (std::size_t i = 0; i < _r._usages.size(); ++i) AddUsage(i);
    Free(_r._usages);
    // Every axis placement and operator that the scan kept (it kept them where the
    // structure refers to them): then their points and directions are done with.
    _facts.axes.reserve(_r._axes.size());
    // Later calls of AxisOf and OperatorOf, from relationships and representations, then find the
    // fact in the tables and do not touch the freed records.
    for (std::uint32_t i = 0; i < _r._axes.size(); ++i) AxisOf(i);
    _facts.operators.reserve(_r._operators.size());
    for (std::uint32_t i = 0; i < _r._operators.size(); ++i) OperatorOf(i);
    Free(_r._axes);
    Free(_r._operators);
    // VectorOf alone reads these two kinds, and it is called only for axes and operators, which
    // are all made by now.
    Free(_r._points);
    Free(_r._directions);
    // Every relationship of representations, in the file's order: the plain ones tie the
    // shapes of a product together.
    _facts.relationships.reserve(_r._relationships.size());
    _facts.transformations.reserve(_r._transformations.size());
    // This also makes the mapped items and maps that the transformations use and queues the
    // representations referred to. Those records have to stay until Drain, so they are not freed
    // here.
    for (std::size_t i = 0; i < _r._relationships.size(); ++i) RelationshipOf(i);
    Free(_r._relationships);
    Free(_r._transformations);
    _facts.definitions.reserve(_r._shapes.size());
    _facts.shapeDefinitions.reserve(_r._shapeDefinitions.size());
    _facts.placements.reserve(_r._placements.size());
    // Properties are passed over: they become facts through PropertyOf, if a shape definition
    // refers to them. The failure of a property that nothing uses does not count.
    for (std::size_t i = 0; i < _r._shapes.size(); ++i)
      if (StepSchema::CategoryOf(_r._shapes[i].code) == Category::Shape) ShapeOf(i);
    for (const ShapeDefinition& sdr : _r._shapeDefinitions) {
      Touch(sdr);
      StepFacts::ShapeDefinition fact;
      fact.definition = PropertyOf(sdr, 1, "property_definition_representation.definition",
                                   sdr.definition, false);
      fact.representation = RepresentationOf(
          sdr, 2, "property_definition_representation.used_representation", sdr.representation);
      _facts.shapeDefinitions.push_back(fact);
    }
    for (const Placement& cdsr : _r._placements) {
      Touch(cdsr);
      StepFacts::Placement fact;
      fact.number = cdsr.number;
      const Target relationship = Resolve(cdsr, 1, "representation_relation", cdsr.relationship,
                                          {Category::RepRelationship}, true);
      // All relationships were made and their records freed above, so this only reads the number
      // of the fact from the table.
      if (relationship.index != kMissing) fact.relationship = RelationshipOf(relationship.index);
      fact.definition = PropertyOf(cdsr, 2, "represented_product_relation", cdsr.shape, true);
      _facts.placements.push_back(fact);
    }
    // Has to come before the failure is thrown: the representations and units made here may have
    // failures that stand earlier in the file than the one held so far.
    Drain();
    if (!_failure.empty()) throw ProductStructureError::At(origin, _failure);
    if (_facts.products.empty()) throw ProductStructureError::At(origin, "no product in the file");
    // The move is spelled out because _facts is a member, which a return would copy.
    return std::move(_facts);
  }

 private:
  static constexpr std::size_t kNone = StepFacts::kNone;
  using Item = StepFacts::Item;

  // Lets the records of a kind go, once every fact of them is made (the facts are found
  // again through the indexes by record, not through the records).
  template <typename R>
  static void Free(std::vector<R>& records) {
    // The swap gives the memory back, where clear would keep the capacity. References to records
    // of the vector are dead after this.
    std::vector<R>().swap(records);
  }

  // What a reference leads to. The category may be set while index is kMissing, for an entity of
  // which no record is kept, so a caller that wants the record has to test index.
  struct Target {
    Category category = Category::None;
    std::uint32_t index = kMissing;  // of the record, in its category's vector
    Ref number = kNoRef;
  };

  // Keeps the first failure in the file's order.
  void Failure(const Record& record, const std::string& what) {
    // Failures are met in the order of the walk, not of the file, so the offset decides: after
    // failures at 900, 400 and 650, the one at 400 is kept. At an equal offset the first one told
    // stays, which is why a record is touched before its references are resolved.
    if (!_failure.empty() && record.offset >= _failureAt) return;
    _failure = what;
    _failureAt = record.offset;
  }
  // A record that the structure reaches: its own failure counts.
  void Touch(const Record& record) {
    if (record.failed) Failure(record, _r._failures.at(record.number));
  }
  static std::string Label(const Record& record) { return StepRecords::Label(record); }
  // "#25 (PRODUCT_DEFINITION)", or "#25" for an entity of a type not read here.
  static std::string LabelOf(Ref number, std::uint8_t code) {
    const char* name = StepSchema::Of(code).name;
    return "#" + std::to_string(number) + (*name ? std::string(" (") + name + ")" : std::string());
  }

  // The entity that parameter k (named name) of owner refers to: of one of the legal
  // categories; open also takes an entity of a type not read here (Category::Other), whose
  // index is then kMissing. Anything else is a failure of owner.
  Target Resolve(const Record& owner, std::size_t k, const char* name, Ref ref,
                 std::initializer_list<Category> legal, bool open) {
    Target target;
    // No failure here: either the parameter may be left out, or it was unreadable and the record
    // already carries a failure that Touch reports.
    if (ref == kNoRef) return target;
    target.number = ref;
    const std::uint8_t code = _index.CodeOf(ref);
    // References forward in the file are fine, since the index is complete by now; kNone means
    // that the number is defined nowhere.
    if (code == StepSchema::kNone) {
      Failure(owner, Parameter(owner, k, name) + " refers to #" + std::to_string(ref) +
                         ", which the file does not define");
      return Target();
    }
    const Category category = StepSchema::CategoryOf(code);
    const bool fits = std::find(legal.begin(), legal.end(), category) != legal.end();
    if (!fits && !(open && category == Category::Other)) {
      Failure(owner, Parameter(owner, k, name) + " : Entity has illegal type");
      return Target();
    }
    target.category = category;
    // A type not read here has no record to look for. The number is set all the same, so that
    // LabelOf can name the entity.
    if (category != Category::Other) target.index = _r.Find(ref);
    return target;
  }
  std::string Parameter(const Record& owner, std::size_t k, const char* name) const {
    return Label(owner) + ": Parameter n0." + std::to_string(k) + " (" + name + ")";
  }

  void AddProduct(std::size_t i) {
    const Definition& definition = _r._definitions[i];
    Touch(definition);
    StepFacts::Product product;
    product.number = definition.number;
    const Target formation =
        Resolve(definition, 3, "formation", definition.formation, {Category::Formation}, false);
    if (formation.index != kMissing) {
      const Formation& f = _r._formations[formation.index];
      Touch(f);
      const Target of = Resolve(f, 3, "of_product", f.product, {Category::Product}, false);
      if (of.index != kMissing) {
        const Product& p = _r._products[of.index];
        Touch(p);
        // The strings are copied and not moved, because several definitions may lead to the same
        // product.
        product.stepId = p.id;
        product.name = p.name;
      }
    }
    // The number of the fact is the size before the push; the other methods here number their
    // facts in the same way.
    _productOf[i] = _facts.products.size();
    _facts.products.push_back(std::move(product));
  }

  // The document files that name where a product's shape is: those its definition names
  // itself, in the order of the definitions, then those that references assign to it,
  // in the order of the references. A document of another kind names no file.
  void AddExternalFiles() {
    for (std::size_t i = 0; i < _r._definitions.size(); ++i) {
      const Definition& definition = _r._definitions[i];
      for (std::uint32_t k = 0; k < definition.count; ++k)
        AddExternalFile(definition, k + 1, "document", _r._refs[definition.first + k],
                        _productOf[i]);
    }
    for (const DocumentReference& reference : _r._documentReferences) {
      // References to anything but a document are passed over in silence, and below so are items
      // that are not product definitions; neither is a failure.
      if (reference.document == kNoRef ||
          StepSchema::CategoryOf(_index.CodeOf(reference.document)) != Category::Document)
        continue;
      for (std::uint32_t k = 0; k < reference.count; ++k) {
        const Ref item = _r._refs[reference.first + k];
        if (StepSchema::CategoryOf(_index.CodeOf(item)) != Category::Definition) continue;
        const std::uint32_t definition = _r.Find(item);
        if (definition == kMissing) continue;
        AddExternalFile(reference, 1, "assigned_document", reference.document,
                        _productOf[definition]);
      }
    }
  }
  void AddExternalFile(const Record& owner, std::size_t k, const char* name, Ref ref,
                       std::size_t product) {
    const Target document = Resolve(owner, k, name, ref, {Category::Document}, true);
    // An entity of a type not read here is accepted but has no record, so it names no file.
    if (document.index == kMissing) return;
    _facts.externalFiles.push_back({product, document.number, _r._documents[document.index].name});
  }

  // A product definition that a usage relates, or the other file's reference that it
  // relates instead.
  std::size_t UsedProduct(const Usage& usage, std::size_t k, const char* name, Ref ref,
                          std::string& otherFile) {
    // An entity that is neither of the two is a failure of the usage. For another file's product
    // the result is kNone, and otherFile tells what stands in its place.
    const Target target =
        Resolve(usage, k, name, ref, {Category::Definition, Category::OtherFile}, false);
    // AddUsage passes the same string for both sides, father first, so the father's text stays if
    // both are in other files.
    if (target.category == Category::OtherFile && target.index != kMissing && otherFile.empty())
      otherFile = OtherFileText(_r._otherFiles[target.index]);
    if (target.category != Category::Definition || target.index == kMissing) return kNone;
    return _productOf[target.index];
  }

  // `the product "caster" of another file ("other.stp", PRODUCT_DEFINITION_REFERENCE #101)`.
  std::string OtherFileText(const OtherFile& reference) {
    std::string file;
    if (reference.source != kNoRef &&
        StepSchema::CategoryOf(_index.CodeOf(reference.source)) == Category::Source) {
      const std::uint32_t source = _r.Find(reference.source);
      // Without a readable source the file's name is left out of the text, and the type and number
      // of the reference still stand in it.
      if (source != kMissing) file = _r._sources[source].file;
    }
    return "the product \"" + reference.product + "\" of another file (" +
           (file.empty() ? "" : "\"" + file + "\", ") + StepSchema::Of(reference.code).name + " #" +
           std::to_string(reference.number) + ")";
  }

  void AddUsage(std::size_t i) {
    Usage& usage = _r._usages[i];
    Touch(usage);
    StepFacts::Usage fact;
    fact.number = usage.number;
    // The strings can be moved because each usage is made exactly once and its record freed soon
    // after.
    fact.stepId = std::move(usage.id);
    fact.name = std::move(usage.name);
    fact.father =
        UsedProduct(usage, 4, "product_definition_relationship.relating_product_definition",
                    usage.relating, fact.otherFile);
    fact.child = UsedProduct(usage, 5, "product_definition_relationship.related_product_definition",
                             usage.related, fact.otherFile);
    _usageOf[i] = _facts.usages.size();
    _facts.usages.push_back(std::move(fact));
  }

  // A property definition (or product definition shape) that owner refers to, as a fact.
  std::size_t PropertyOf(const Record& owner, std::size_t k, const char* name, Ref ref,
                         bool shapeOnly) {
    // A placement has to refer to a product definition shape, while a shape definition may refer
    // to a plain property too. An entity of a type not read here is accepted in both cases and
    // gives kNone.
    const Target target =
        shapeOnly ? Resolve(owner, k, name, ref, {Category::Shape}, true)
                  : Resolve(owner, k, name, ref, {Category::Shape, Category::Property}, true);
    return target.index == kMissing ? kNone : ShapeOf(target.index);
  }

  std::size_t ShapeOf(std::size_t i) {
    if (_shapeOf[i] != kNone) return _shapeOf[i];
    const Shape& shape = _r._shapes[i];
    Touch(shape);
    StepFacts::Definition fact;
    fact.number = shape.number;
    const bool isShape = StepSchema::CategoryOf(shape.code) == Category::Shape;
    const Target of = Resolve(shape, 3, isShape ? "property_definition.definition" : "definition",
                              shape.definition,
                              {Category::Definition, Category::Usage, Category::Relationship,
                               Category::OtherFile, Category::Shape},
                              true);
    // The definition is classified but not followed. A shape that refers to a shape counts as
    // Other, so a chain or a circle of them ends here.
    switch (of.category) {
      case Category::Definition:
        fact.kind = StepFacts::Definition::Of::Product;
        // Comes from the table alone, as does the usage below, whose records are already freed.
        fact.index = of.index == kMissing ? kNone : _productOf[of.index];
        break;
      case Category::Usage:
        fact.kind = StepFacts::Definition::Of::Relationship;
        fact.index = of.index == kMissing ? kNone : _usageOf[of.index];
        break;
      case Category::Relationship:
        fact.kind = StepFacts::Definition::Of::Relationship;
        break;
      case Category::Other:
      case Category::Shape:
        fact.kind = StepFacts::Definition::Of::Other;
        break;
      default:  // nothing, or another file's product definition, which is not read
        break;
    }
    const bool ofUsage =
        fact.kind == StepFacts::Definition::Of::Relationship && fact.index != kNone;
    // The label is left out where the usage itself was found, and where there is no entity to
    // name.
    if (fact.kind != StepFacts::Definition::Of::Nothing && !ofUsage)
      fact.of = LabelOf(of.number, _index.CodeOf(of.number));
    _shapeOf[i] = _facts.definitions.size();
    _facts.definitions.push_back(std::move(fact));
    return _shapeOf[i];
  }

  std::size_t RelationshipOf(std::size_t i) {
    if (_relationshipOf[i] != kNone) return _relationshipOf[i];
    const Relationship& relationship = _r._relationships[i];
    Touch(relationship);
    StepFacts::Relationship fact;
    fact.one = RepresentationOf(relationship, 3, "rep_1", relationship.one);
    fact.two = RepresentationOf(relationship, 4, "rep_2", relationship.two);
    fact.withTransformation = relationship.withTransformation;
    // A complex relationship has the transformation as the first parameter of its own part; these
    // numbers have to agree with those that Keep reads by, or the messages would name the wrong
    // parameter.
    const std::size_t k = relationship.code == StepSchema::kComplexRelationship ? 1 : 5;
    const Target transformation =
        Resolve(relationship, k, "transformation_operator", relationship.transformation,
                {Category::Transformation, Category::Operator}, true);
    // A transformation of a type not read here is accepted but has no record: withTransformation
    // is then true while the fact states no kind of transformation that could be used.
    if (transformation.index != kMissing && transformation.category == Category::Transformation) {
      const Transformation& items = _r._transformations[transformation.index];
      Touch(items);
      fact.transformation = StepFacts::Relationship::Transformation::Items;
      fact.index = _facts.transformations.size();
      StepFacts::ItemTransformation both;
      both.one = ItemOf(items, 3, "transform_item_1", items.one);
      both.two = ItemOf(items, 4, "transform_item_2", items.two);
      fact.index = _facts.transformations.size();
      _facts.transformations.push_back(both);
    } else if (transformation.index != kMissing) {
      fact.transformation = StepFacts::Relationship::Transformation::Operator;
      fact.index = OperatorOf(transformation.index);
    }
    _relationshipOf[i] = _facts.relationships.size();
    _facts.relationships.push_back(fact);
    return _relationshipOf[i];
  }

  // A representation's fact is made when the work left is done (Drain): its items may
  // map another representation, whose items may map another, as deep as a file goes,
  // and a call for each would take as much of the stack.
  std::size_t RepresentationOf(const Record& owner, std::size_t k, const char* name, Ref ref) {
    const Target target = Resolve(owner, k, name, ref, {Category::Representation}, true);
    if (target.index == kMissing) return kNone;
    if (_representationOf[target.index] != kNone) return _representationOf[target.index];
    // The number is given out and an empty fact put in its place at once, so a second reference
    // finds it, even one from within a circle of representations. Each record is queued once, and
    // so Drain comes to an end.
    _representationOf[target.index] = _facts.representations.size();
    _facts.representations.emplace_back();
    _representationsLeft.push_back(target.index);
    return _representationOf[target.index];
  }

  void MakeRepresentation(std::uint32_t index) {
    const Representation& representation = _r._representations[index];
    Touch(representation);
    // The items are gathered apart from the fact: ItemOf can reach a map and through it
    // RepresentationOf, which may grow _facts.representations and move its elements. The fact is
    // therefore looked up by number again afterwards.
    std::vector<Item> items;
    items.reserve(representation.count);
    for (std::uint32_t i = 0; i < representation.count; ++i)
      items.push_back(
          ItemOf(representation, i + 1, "representation_item", _r._refs[representation.first + i]));
    const Target context = Resolve(representation, 3, "context_of_items", representation.context,
                                   {Category::Context}, true);
    const std::size_t fact = _representationOf[index];
    _facts.representations[fact].items = std::move(items);
    _facts.representations[fact].context =
        context.index == kMissing ? kNone : ContextOf(context.index);
  }

  // The representations and units left to make, until none is.
  void Drain() {
    while (!_representationsLeft.empty() || !_unitsLeft.empty()) {
      // Making a representation may queue more of them and, through its context, units; making a
      // unit may queue more units.
      if (!_representationsLeft.empty()) {
        const std::uint32_t index = _representationsLeft.back();
        _representationsLeft.pop_back();
        MakeRepresentation(index);
      } else {
        const std::uint32_t index = _unitsLeft.back();
        _unitsLeft.pop_back();
        MakeUnit(index);
      }
    }
  }

  Item ItemOf(const Record& owner, std::size_t k, const char* name, Ref ref) {
    const Target target = Resolve(owner, k, name, ref,
                                  {Category::Axis, Category::OtherPlacement, Category::Point,
                                   Category::Direction, Category::Operator, Category::Mapped},
                                  true);
    Item item;
    switch (target.category) {
      // No reference, or one that has been reported as a failure; the item keeps its defaults.
      case Category::None:
        break;
      case Category::Axis:
        item.kind = Item::Kind::Axis;
        item.index = AxisOf(target.index);
        break;
      case Category::OtherPlacement:
        // Only the kind is told: this is a placement of a form whose record is not read, so there
        // is no index to give.
        item.kind = Item::Kind::Placement;
        break;
      case Category::Operator:
        item.kind = Item::Kind::Operator;
        item.index = OperatorOf(target.index);
        break;
      case Category::Mapped:
        item.kind = Item::Kind::Mapped;
        item.index = MappedOf(target.index);
        break;
      // Points and directions end here as well; as items of a representation their values are not
      // needed, and their records are freed by the time Drain runs.
      default:  // geometry
        item.kind = Item::Kind::Other;
        break;
    }
    return item;
  }

  // A point (located) or a direction (made of unit length), as the placements use them.
  StepFacts::Vector VectorOf(const Record& owner, std::size_t k, const char* name, Ref ref,
                             bool point) {
    StepFacts::Vector found;
    // stated tells a direction that the file left out from one that is there but cannot be used,
    // which has stated true and usable false.
    found.stated = ref != kNoRef;
    const Target target =
        Resolve(owner, k, name, ref, {point ? Category::Point : Category::Direction}, false);
    if (target.index == kMissing) return found;
    const Vector& vector = (point ? _r._points : _r._directions)[target.index];
    Touch(vector);
    // Two coordinates or fewer give no position in space; the values are not copied and usable
    // stays as it was.
    if (vector.count < 3) return found;
    found.values = vector.values;
    found.usable = std::isfinite(found.values[0]) && std::isfinite(found.values[1]) &&
                   std::isfinite(found.values[2]);
    // Directions are scaled in place, (0,0,2) to (0,0,1), and Normalize has the last word on
    // whether one is usable. Points keep the coordinates of the file.
    if (found.usable && !point) found.usable = StepMotion::Normalize(found.values);
    return found;
  }

  std::size_t AxisOf(std::uint32_t i) {
    if (_axisOf[i] != kNone) return _axisOf[i];
    const Axis& axis = _r._axes[i];
    Touch(axis);
    StepFacts::Axis fact;
    const StepFacts::Vector location = VectorOf(axis, 2, "location", axis.location, true);
    fact.located = location.usable;
    fact.origin = location.values;
    fact.z = VectorOf(axis, 3, "axis", axis.axis, false);
    fact.x = VectorOf(axis, 4, "ref_direction", axis.direction, false);
    // The number may be taken this late because VectorOf makes no facts; MappedOf and MapOf have
    // to take theirs first.
    _axisOf[i] = _facts.axes.size();
    _facts.axes.push_back(fact);
    return _axisOf[i];
  }

  std::size_t OperatorOf(std::uint32_t i) {
    if (_operatorOf[i] != kNone) return _operatorOf[i];
    const Operator& op = _r._operators[i];
    Touch(op);
    StepFacts::Operator fact;
    // The number is kept so that an operator can be named later, when its record is gone.
    fact.number = op.number;
    const StepFacts::Vector origin = VectorOf(op, 6, "local_origin", op.origin, true);
    fact.located = origin.usable;
    fact.origin = origin.values;
    fact.hasScale = op.hasScale;
    fact.scale = op.scale;
    fact.axis1 = VectorOf(op, 4, "axis1", op.axis1, false);
    fact.axis2 = VectorOf(op, 5, "axis2", op.axis2, false);
    fact.axis3 = VectorOf(op, 8, "axis3", op.axis3, false);
    _operatorOf[i] = _facts.operators.size();
    _facts.operators.push_back(fact);
    return _operatorOf[i];
  }

  std::size_t MappedOf(std::uint32_t i) {
    if (_mappedOf[i] != kNone) return _mappedOf[i];
    const Mapped& mapped = _r._mapped[i];
    Touch(mapped);
    const std::size_t fact = _facts.mapped.size();
    // Set before the references are followed: a target or a map's origin may lead back to this
    // same item, which then finds its number and does not start again.
    _mappedOf[i] = fact;
    _facts.mapped.emplace_back();
    const Target source =
        Resolve(mapped, 2, "mapping_source", mapped.source, {Category::Map}, false);
    const std::size_t map = source.index == kMissing ? kNone : MapOf(source.index);
    const Item target = ItemOf(mapped, 3, "mapping_target", mapped.target);
    // Written by number, because the calls above may have added mapped items and moved the
    // vector's elements.
    _facts.mapped[fact].map = map;
    _facts.mapped[fact].target = target;
    return fact;
  }

  std::size_t MapOf(std::uint32_t i) {
    if (_mapOf[i] != kNone) return _mapOf[i];
    const Map& map = _r._maps[i];
    Touch(map);
    const std::size_t fact = _facts.maps.size();
    // The number is taken first for the same reason as in MappedOf, since the origin may be a
    // mapped item that uses this map.
    _mapOf[i] = fact;
    _facts.maps.emplace_back();
    const Item origin = ItemOf(map, 1, "mapping_origin", map.origin);
    const std::size_t representation =
        RepresentationOf(map, 2, "mapped_representation", map.representation);
    _facts.maps[fact].origin = origin;
    _facts.maps[fact].representation = representation;
    return fact;
  }

  std::size_t ContextOf(std::uint32_t i) {
    if (_contextOf[i] != kNone) return _contextOf[i];
    const Context& context = _r._contexts[i];
    Touch(context);
    StepFacts::Context fact;
    fact.number = context.number;
    fact.assignsUnits = context.assignsUnits;
    for (std::uint32_t k = 0; k < context.count; ++k) {
      const Target unit =
          Resolve(context, k + 1, "unit", _r._refs[context.first + k], {Category::Unit}, true);
      // A unit that cannot be followed gets kNone and keeps its place in the list, so units stays
      // as long as the list in the file.
      fact.units.push_back(unit.index == kMissing ? kNone : UnitOf(unit.index));
    }
    _contextOf[i] = _facts.contexts.size();
    _facts.contexts.push_back(std::move(fact));
    return _contextOf[i];
  }

  // A unit's fact is made when the work left is done (Drain): conversion factors may lead
  // from unit to unit as far as a file goes.
  std::size_t UnitOf(std::uint32_t i) {
    if (_unitOf[i] != kNone) return _unitOf[i];
    // As in RepresentationOf, the number comes first and the content later, which also ends a
    // circle of units defined by each other.
    _unitOf[i] = _facts.units.size();
    _facts.units.emplace_back();
    _unitsLeft.push_back(i);
    return _unitOf[i];
  }

  void MakeUnit(std::uint32_t i) {
    const Unit& unit = _r._units[i];
    Touch(unit);
    StepFacts::Unit found;
    found.number = unit.number;
    found.kind = unit.kind;
    found.length = unit.length;
    found.metre = unit.metre;
    found.prefix = unit.prefix;
    found.name = unit.name;
    const Target factor =
        Resolve(unit, 2, "conversion_factor", unit.factor, {Category::Measure}, true);
    // An inch given as 25.4 of a millimetre unit gets factor 25.4 and that unit as base; the base
    // is queued, not made here. Units without a conversion factor skip this and keep the defaults.
    if (factor.index != kMissing) {
      const Measure& measure = _r._measures[factor.index];
      Touch(measure);
      found.factorReadable = measure.readable;
      found.factor = measure.value;
      const Target base =
          Resolve(measure, 2, "unit_component", measure.unit, {Category::Unit}, true);
      if (base.index != kMissing) found.base = UnitOf(base.index);
    }
    // The fact is filled apart and stored last, since UnitOf may have grown _facts.units in
    // between.
    _facts.units[_unitOf[i]] = std::move(found);
  }

  StepRecords& _r;
  const StepEntityIndex& _index;
  StepFacts _facts;
  std::string _failure;
  // Has a meaning only while _failure is not empty; Failure tests that first.
  std::uint64_t _failureAt = 0;
  // Of each record, by its index in its vector: its fact.
  std::vector<std::size_t> _productOf, _usageOf, _shapeOf, _relationshipOf, _representationOf,
      _axisOf, _operatorOf, _mappedOf, _mapOf, _contextOf, _unitOf;
  // The records of the facts that are yet to be made (Drain).
  std::vector<std::uint32_t> _representationsLeft, _unitsLeft;
};

// Uses the records up: Making moves strings out of them and frees whole vectors. The object is
// then reset to an empty one, ready for another scan; if Run throws, the reset is not reached.
StepFacts StepRecords::TakeFacts(const StepEntityIndex& index, const std::string& origin) {
  StepFacts facts = Making(*this, index).Run(origin);
  *this = StepRecords();
  return facts;
}
