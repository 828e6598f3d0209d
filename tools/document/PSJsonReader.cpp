#include "PSJsonReader.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

const char* const PSJsonReader::kFormat = "veltrane-product-structure/1";

namespace {

using Json = nlohmann::json;

// Where a member sits, for messages: the origin, the object of a list that holds it
// ("instances[3]") with its id once known, and the member's path inside that object.
struct Place {
  const std::string& origin;
  std::string object;
  std::string id;
  std::string member;

  [[noreturn]] void Fail(const std::string& what) const {
    std::string where = origin;
    if (!object.empty()) where += ": " + object;
    if (!id.empty()) where += " (id \"" + id + "\")";
    if (!member.empty()) where += ": " + member;
    throw ProductStructureError(where + ": " + what);
  }
  Place Member(const std::string& key) const {
    return Place{origin, object, id, member.empty() ? key : member + "." + key};
  }
  Place Element(std::size_t index) const {
    const std::string at = "[" + std::to_string(index) + "]";
    if (member.empty() && id.empty()) return Place{origin, object + at, id, member};
    return Place{origin, object, id, member + at};
  }
};

const char* TypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "another value";
  }
}

// The members an object may have; any other is refused, so that a misspelt key is an
// error instead of a silently lost value.
void CheckMembers(const Json& object, const Place& place,
                  std::initializer_list<const char*> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool found = false;
    for (const char* key : known) found = found || it.key() == key;
    if (!found) place.Fail("unknown member \"" + it.key() + "\"");
  }
}

const Json& Expect(const Json& value, Json::value_t type, const char* wanted, const Place& place) {
  if (value.type() != type)
    place.Fail(std::string("expected ") + wanted + ", found " + TypeName(value));
  return value;
}

std::string RequiredString(const Json& object, const char* key, const Place& place) {
  auto it = object.find(key);
  if (it == object.end()) place.Fail(std::string("missing member \"") + key + "\"");
  const Json& value = Expect(*it, Json::value_t::string, "a string", place.Member(key));
  return value.get<std::string>();
}

std::string OptionalString(const Json& object, const char* key, const Place& place) {
  auto it = object.find(key);
  if (it == object.end()) return std::string();
  return Expect(*it, Json::value_t::string, "a string", place.Member(key)).get<std::string>();
}

const Json& RequiredArray(const Json& object, const char* key, const Place& place) {
  static const Json kEmpty = Json::array();
  auto it = object.find(key);
  if (it == object.end()) return kEmpty;
  return Expect(*it, Json::value_t::array, "an array", place.Member(key));
}

double Number(const Json& value, const Place& place) {
  if (!value.is_number()) place.Fail(std::string("expected a number, found ") + TypeName(value));
  const double number = value.get<double>();
  if (!std::isfinite(number)) place.Fail("the number is not finite");
  return number;
}

template <std::size_t N>
void Numbers(const Json& object, const char* key, std::array<double, N>& out, const Place& place) {
  auto it = object.find(key);
  if (it == object.end()) return;
  const Place here = place.Member(key);
  Expect(*it, Json::value_t::array, "an array", here);
  if (it->size() != N)
    here.Fail("expected " + std::to_string(N) + " numbers, found " + std::to_string(it->size()));
  for (std::size_t i = 0; i < N; ++i) out[i] = Number((*it)[i], here.Element(i));
}

PSValue Value(const Json& value, const Place& place) {
  PSValue result;
  switch (value.type()) {
    case Json::value_t::boolean:
      result.kind = PSValue::Kind::Boolean;
      result.boolean = value.get<bool>();
      break;
    case Json::value_t::number_integer:
      result.kind = PSValue::Kind::Integer;
      result.integer = value.get<std::int64_t>();
      break;
    case Json::value_t::number_unsigned:
      if (value.get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        place.Fail("the integer is out of range");
      result.kind = PSValue::Kind::Integer;
      result.integer = value.get<std::int64_t>();
      break;
    case Json::value_t::number_float:
      result.kind = PSValue::Kind::Real;
      result.real = Number(value, place);
      break;
    case Json::value_t::string:
      result.kind = PSValue::Kind::String;
      result.text = value.get<std::string>();
      break;
    default:
      place.Fail(std::string("expected a boolean, a number or a string, found ") + TypeName(value));
  }
  return result;
}

// The members every object has: id, name, type and attributes. A missing name is the id.
Place ReadObject(const Json& json, const Place& at, PSObject& object) {
  Expect(json, Json::value_t::object, "an object", at);
  object.id = RequiredString(json, "id", at);
  Place place{at.origin, at.object, object.id, at.member};
  if (object.id.empty()) place.Fail("the id is empty");
  // Ids are names for people and for the command's outputs (text, JSON, DOT): a control
  // character would break a line or a file format. The message leaves the id out.
  for (char c : object.id)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      Place{at.origin, at.object, std::string(), at.member}.Fail(
          "the id holds a control character");
  object.name = json.contains("name") ? OptionalString(json, "name", place) : object.id;
  object.type = OptionalString(json, "type", place);
  auto attributes = json.find("attributes");
  if (attributes != json.end()) {
    const Place here = place.Member("attributes");
    Expect(*attributes, Json::value_t::object, "an object", here);
    for (auto it = attributes->begin(); it != attributes->end(); ++it) {
      if (it.key().empty()) here.Fail("an attribute name is empty");
      object.attributes[it.key()] = Value(it.value(), here.Member(it.key()));
    }
  }
  return place;
}

template <class T, class Fill>
void ReadList(const Json& top, const char* key, const Place& root, std::vector<T>& out, Fill fill) {
  const Json& list = RequiredArray(top, key, root);
  out.reserve(list.size());
  const Place here{root.origin, key, "", ""};
  for (std::size_t i = 0; i < list.size(); ++i) {
    T item;
    const Place place = ReadObject(list[i], here.Element(i), item);
    fill(list[i], place, item);
    out.push_back(std::move(item));
  }
}

// Line and column (from 1) of a byte offset, counting bytes as columns.
std::pair<std::size_t, std::size_t> LineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// nlohmann's message without its prefixes: "[json.exception.<id>] " and, for a parse
// error, "parse error at line L, column C: " (the reader gives its own position).
std::string ParseReason(const char* what) {
  std::string message(what);
  if (!message.empty() && message[0] == '[') {
    const std::string::size_type close = message.find("] ");
    if (close != std::string::npos) message.erase(0, close + 2);
  }
  if (message.rfind("parse error", 0) == 0) {
    const std::string::size_type colon = message.find(": ");
    if (colon != std::string::npos) message.erase(0, colon + 2);
  }
  return message;
}

// Finds a member named twice in one object, which the parser would take silently, the
// last value winning.
class DuplicateMembers {
 public:
  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        _open.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!_open.empty()) _open.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!_open.empty() && !_open.back().insert(parsed.get<std::string>()).second &&
            _first.empty())
          _first = parsed.get<std::string>();
        break;
      default:
        break;
    }
    return true;
  }
  const std::string& First() const noexcept { return _first; }

 private:
  std::vector<std::set<std::string>> _open;
  std::string _first;
};

}  // namespace

ProductStructure PSJsonReader::Read(const std::string& text, const std::string& origin) {
  Json top;
  auto duplicates = std::make_shared<DuplicateMembers>();
  try {
    top = Json::parse(text, [duplicates](int depth, Json::parse_event_t event, Json& parsed) {
      return (*duplicates)(depth, event, parsed);
    });
  } catch (const Json::parse_error& e) {
    // The parser reports the byte after the offending character.
    const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    const auto position = LineAndColumn(text, offset);
    throw ProductStructureError(origin + ":" + std::to_string(position.first) + ":" +
                                std::to_string(position.second) +
                                ": malformed JSON: " + ParseReason(e.what()));
  } catch (const Json::exception& e) {
    // A number too large for any type (out_of_range) comes without a position.
    throw ProductStructureError(origin + ": malformed JSON: " + ParseReason(e.what()));
  }
  if (!duplicates->First().empty())
    throw ProductStructureError(origin + ": malformed JSON: the member \"" + duplicates->First() +
                                "\" appears twice in one object");
  const Place root{origin, "", "", ""};
  Expect(top, Json::value_t::object, "an object", root);
  auto format = top.find("format");
  if (format == top.end())
    throw ProductStructureError(origin + ": missing \"format\" field (expected \"" +
                                std::string(kFormat) + "\")");
  if (!format->is_string() || format->get<std::string>() != kFormat)
    throw ProductStructureError(origin + ": unsupported format " + format->dump() +
                                " (expected \"" + std::string(kFormat) + "\")");
  CheckMembers(top, root,
               {"format", "root", "lengthUnit", "references", "instances",
                "representationReferences", "representationInstances", "leftOut"});

  ProductStructure structure;
  structure.root = RequiredString(top, "root", root);
  auto unit = top.find("lengthUnit");
  if (unit != top.end()) {
    const Place here = root.Member("lengthUnit");
    Expect(*unit, Json::value_t::object, "an object", here);
    CheckMembers(*unit, here, {"name", "metres"});
    structure.lengthUnit.name = RequiredString(*unit, "name", here);
    if (structure.lengthUnit.name.empty()) here.Member("name").Fail("the name is empty");
    auto metres = unit->find("metres");
    if (metres == unit->end()) here.Fail("missing member \"metres\"");
    structure.lengthUnit.metres = Number(*metres, here.Member("metres"));
    if (!(structure.lengthUnit.metres > 0))
      here.Member("metres").Fail("the size of the unit must be above 0");
  }
  ReadList(top, "references", root, structure.references,
           [](const Json& json, const Place& place, PSReference&) {
             CheckMembers(json, place, {"id", "name", "type", "attributes"});
           });
  ReadList(top, "instances", root, structure.instances,
           [](const Json& json, const Place& place, PSInstance& instance) {
             CheckMembers(json, place,
                          {"id", "name", "type", "attributes", "father", "reference", "placement"});
             instance.father = RequiredString(json, "father", place);
             instance.reference = RequiredString(json, "reference", place);
             auto placement = json.find("placement");
             if (placement != json.end()) {
               const Place here = place.Member("placement");
               Expect(*placement, Json::value_t::object, "an object", here);
               CheckMembers(*placement, here, {"rotation", "translation"});
               Numbers(*placement, "rotation", instance.placement.rotation, here);
               Numbers(*placement, "translation", instance.placement.translation, here);
             }
           });
  ReadList(top, "representationReferences", root, structure.repReferences,
           [](const Json& json, const Place& place, PSRepReference&) {
             CheckMembers(json, place, {"id", "name", "type", "attributes"});
           });
  ReadList(top, "representationInstances", root, structure.repInstances,
           [](const Json& json, const Place& place, PSRepInstance& instance) {
             CheckMembers(json, place, {"id", "name", "type", "attributes", "father", "reference"});
             instance.father = RequiredString(json, "father", place);
             instance.reference = RequiredString(json, "reference", place);
           });
  const Json& leftOut = RequiredArray(top, "leftOut", root);
  const Place here = root.Member("leftOut");
  for (std::size_t i = 0; i < leftOut.size(); ++i)
    structure.leftOut.push_back(
        Expect(leftOut[i], Json::value_t::string, "a string", here.Element(i)).get<std::string>());
  return structure;
}
