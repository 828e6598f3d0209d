#include "PSJsonReader.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "KORPSSession.h"
#include "PSText.h"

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
    if (!id.empty()) where += " (id " + PSText::Quoted(id) + ")";
    if (!member.empty()) where += ": " + member;
    throw ProductStructureError(where + ": " + what);
  }
  Place Member(const std::string& key) const {
    const std::string shown = PSText::Excerpt(key);
    return Place{origin, object, id, member.empty() ? shown : member + "." + shown};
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
    if (!found) place.Fail("unknown member " + PSText::Quoted(it.key()));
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

// The numbers of an array that the reader counted but did not keep, by array.
using Dropped = std::map<const Json*, std::size_t>;

template <std::size_t N>
void Numbers(const Json& object, const char* key, std::array<double, N>& out,
             const Dropped& dropped, const Place& place) {
  auto it = object.find(key);
  if (it == object.end()) return;
  const Place here = place.Member(key);
  Expect(*it, Json::value_t::array, "an array", here);
  const auto gone = dropped.find(&*it);
  const std::size_t size = it->size() + (gone == dropped.end() ? 0 : gone->second);
  if (size != N)
    here.Fail("expected " + std::to_string(N) + " numbers, found " + std::to_string(size));
  for (std::size_t i = 0; i < N; ++i) out[i] = Number((*it)[i], here.Element(i));
}

// An attribute value. tooLarge: the value was written as an integer beyond 64 bits,
// which JSON parsers otherwise take for a real.
PSValue Value(const Json& value, bool tooLarge, const Place& place) {
  PSValue result;
  if (tooLarge) place.Fail("the integer is out of range");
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
// tooLarge names the attributes written as integers beyond 64 bits.
Place ReadObject(const Json& json, const Place& at, const std::set<std::string>& tooLarge,
                 PSObject& object) {
  Expect(json, Json::value_t::object, "an object", at);
  object.id = RequiredString(json, "id", at);
  Place place{at.origin, at.object, object.id, at.member};
  if (object.id.empty()) place.Fail("the id is empty");
  // Ids are names for people and for the command's outputs (text, JSON, DOT): a control
  // character would break a line or a file format. The message leaves the id out.
  for (char c : object.id)
    if (PSIsControl(c))
      Place{at.origin, at.object, std::string(), at.member}.Fail(
          "the id holds a control character");
  object.name = json.contains("name") ? OptionalString(json, "name", place) : object.id;
  object.type = OptionalString(json, "type", place);
  if (json.contains("type") && object.type.empty())
    place.Member("type").Fail(
        "the type is empty; leave \"type\" out for the default type of its kind");
  // The host's base types carry none of the adapters that answer for an object.
  for (KORPSKind kind :
       {KORPSKind::Reference, KORPSKind::Instance, KORPSKind::RepReference, KORPSKind::RepInstance})
    if (object.type == KORPSSession::BaseTypeOf(kind))
      place.Member("type").Fail(PSText::Quoted(object.type) +
                                " is a base type of the host, which no module's adapters "
                                "extend; leave \"type\" out for the default type of its kind");
  auto attributes = json.find("attributes");
  if (attributes != json.end()) {
    const Place here = place.Member("attributes");
    Expect(*attributes, Json::value_t::object, "an object", here);
    for (auto it = attributes->begin(); it != attributes->end(); ++it) {
      if (it.key().empty()) here.Fail("an attribute name is empty");
      object.attributes[it.key()] =
          Value(it.value(), tooLarge.count(it.key()) != 0, here.Member(it.key()));
    }
  }
  return place;
}

// The four lists, in the order in which the reader reports their faults.
enum List { kReferences, kInstances, kRepReferences, kRepInstances, kLists };
const char* const kListNames[kLists] = {"references", "instances", "representationReferences",
                                        "representationInstances"};

// Reads one object of a list into the structure.
void ReadElement(List list, const Json& json, std::size_t index,
                 const std::set<std::string>& tooLarge, const Dropped& dropped,
                 const std::string& origin, ProductStructure& structure) {
  const Place at = Place{origin, kListNames[list], "", ""}.Element(index);
  switch (list) {
    case kReferences: {
      PSReference reference;
      const Place place = ReadObject(json, at, tooLarge, reference);
      CheckMembers(json, place, {"id", "name", "type", "attributes"});
      structure.references.push_back(std::move(reference));
      break;
    }
    case kInstances: {
      PSInstance instance;
      const Place place = ReadObject(json, at, tooLarge, instance);
      CheckMembers(json, place,
                   {"id", "name", "type", "attributes", "father", "reference", "placement"});
      instance.father = RequiredString(json, "father", place);
      instance.reference = RequiredString(json, "reference", place);
      auto placement = json.find("placement");
      if (placement != json.end()) {
        const Place here = place.Member("placement");
        Expect(*placement, Json::value_t::object, "an object", here);
        CheckMembers(*placement, here, {"rotation", "translation"});
        Numbers(*placement, "rotation", instance.placement.rotation, dropped, here);
        Numbers(*placement, "translation", instance.placement.translation, dropped, here);
      }
      structure.instances.push_back(std::move(instance));
      break;
    }
    case kRepReferences: {
      PSRepReference reference;
      const Place place = ReadObject(json, at, tooLarge, reference);
      CheckMembers(json, place, {"id", "name", "type", "attributes"});
      structure.repReferences.push_back(std::move(reference));
      break;
    }
    case kRepInstances:
    case kLists: {
      PSRepInstance instance;
      const Place place = ReadObject(json, at, tooLarge, instance);
      CheckMembers(json, place, {"id", "name", "type", "attributes", "father", "reference"});
      instance.father = RequiredString(json, "father", place);
      instance.reference = RequiredString(json, "reference", place);
      structure.repInstances.push_back(std::move(instance));
      break;
    }
  }
}

// nlohmann's message without its prefixes: "[json.exception.<id>] " and, for a parse
// error, "parse error at line L, column C: " (the reader gives its own position); cut
// short when it quotes a long piece of the input.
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
  return PSText::Shortened(message, 4 * PSText::kExcerpt);
}

// The bytes of the token being read, as the parser gets them: a string (from its
// opening quote to its closing one) or a number (a run of its characters) ends the
// reading once it passes PSJsonReader::kMaxToken bytes, since the parser would
// otherwise hold it whole, however long a pipe makes it. The parser also keeps every
// byte it reads after a string or a number until the next one starts (whitespace,
// literals, brackets), so a run of those ends the reading at the same bound: what it
// holds stays below twice the bound.
class TokenBound {
 public:
  TokenBound(const PSInput& input, const std::string& origin) : _input(input), _origin(origin) {}

  void Take(char c) {
    switch (_state) {
      case State::Outside:
        if (c == '"') {
          Start(State::String);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
          Start(State::Number);
          Count();
        } else if (++_between > PSJsonReader::kMaxToken) {
          NoToken();
        }
        return;
      case State::Number:
        if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
          Count();
        } else {
          _state = State::Outside;
          Take(c);
        }
        return;
      case State::String:
        if (c == '"') {
          _state = State::Outside;
          return;
        }
        if (c == '\\') _state = State::Escape;
        Count();
        return;
      case State::Escape:
        _state = State::String;
        Count();
        return;
    }
  }

 private:
  enum class State { Outside, String, Escape, Number };

  void Start(State state) {
    _state = state;
    _start = _input.Offset();
    _length = 0;
    _between = 0;
  }
  void Count() {
    if (++_length > PSJsonReader::kMaxToken) TooLong();
  }
  [[noreturn]] void TooLong() const {
    // A string or a number holds no line break: its start is on the line just read.
    const auto position = _input.Position(_start);
    throw ProductStructureError::At(_origin, position.first, position.second,
                                    std::string(_state == State::Number ? "a number" : "a string") +
                                        " longer than " +
                                        std::to_string(PSJsonReader::kMaxToken >> 20) +
                                        " MiB, the most that one JSON string or number may hold");
  }
  [[noreturn]] void NoToken() const {
    // The run may hold any number of lines: the message names the byte that passes the
    // bound, which was just read.
    const auto position = _input.Position(_input.Offset());
    throw ProductStructureError::At(
        _origin, position.first, position.second,
        "more than " + std::to_string(PSJsonReader::kMaxToken >> 20) +
            " MiB without a JSON string or number (whitespace, literals and brackets only)");
  }

  const PSInput& _input;
  const std::string& _origin;
  State _state = State::Outside;
  std::uint64_t _start = 0;
  std::size_t _length = 0;
  std::size_t _between = 0;  // bytes outside strings and numbers since the last one
};

// The input as the iterator pair that nlohmann's parser reads from.
class InputIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = char;

  InputIterator(PSInput* input, TokenBound* bound) : _input(input), _bound(bound) {}
  char operator*() const noexcept { return _input->Current(); }
  InputIterator& operator++() {
    _bound->Take(_input->Current());
    _input->Advance();
    return *this;
  }
  // The parser only ever compares its position with the end.
  bool operator!=(const InputIterator&) const { return !_input->AtEnd(); }
  bool operator==(const InputIterator& other) const { return !(*this != other); }

 private:
  PSInput* _input;
  TokenBound* _bound;
};

// The top-level members of the format; any other is refused.
const char* const kTopMembers[] = {"format",
                                   "root",
                                   "lengthUnit",
                                   "references",
                                   "instances",
                                   "representationReferences",
                                   "representationInstances",
                                   "leftOut"};

// The names of the members inside an object of a list or of the length unit that decide
// what of a value is kept, found by one comparison (this runs for every member).
enum class Name { Other, Scalar, Metres, Attributes, Placement, Rotation, Translation };
Name NameOf(const std::string& key) {
  auto is = [&key](const char* name) { return key.compare(name) == 0; };
  switch (key.size()) {
    case 2:
      return is("id") ? Name::Scalar : Name::Other;
    case 4:
      return is("name") || is("type") ? Name::Scalar : Name::Other;
    case 6:
      return is("father") ? Name::Scalar : is("metres") ? Name::Metres : Name::Other;
    case 8:
      return is("rotation") ? Name::Rotation : Name::Other;
    case 9:
      return is("reference") ? Name::Scalar : is("placement") ? Name::Placement : Name::Other;
    case 10:
      return is("attributes") ? Name::Attributes : Name::Other;
    case 11:
      return is("translation") ? Name::Translation : Name::Other;
    default:
      return Name::Other;
  }
}

// The parser's events, turned into the document: the top-level members other than the
// four lists are kept as JSON (they are small), each object of a list is built as JSON,
// read into the structure and dropped. Only what the checks read is kept: a value whose
// content no check reads (an unknown member's, a container where the format wants a
// string, ...) is kept as an empty value of its type, or not at all, and its events are
// dropped as they come, so that memory stays bounded by the document whatever such a
// value holds. Malformed JSON, a member named twice in one object (also inside dropped
// values) and nesting beyond the limit end the reading at once. A fault of a list's
// object is kept and the reading goes on, so that the faults are reported in the
// order of the format's rules (format, members, root, unit, then the lists in order)
// wherever in the file the members stand.
class DocumentEvents : public nlohmann::json_sax<Json> {
 public:
  DocumentEvents(PSInput& input, const std::string& origin, const PSJsonReader::Progress& progress,
                 ProductStructure& structure)
      : _input(input), _origin(origin), _progress(progress), _structure(structure) {}

  bool null() override { return Scalar(Json(nullptr)); }
  bool boolean(bool value) override { return Scalar(Json(value)); }
  bool number_integer(number_integer_t value) override { return Scalar(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(Json(value)); }
  bool number_float(number_float_t value, const string_t& text) override {
    // An integer beyond 64 bits comes as a real; remembered where it matters, in an
    // attribute of a list's object: {"attributes": {"name": 18446744073709551616}}.
    if (text.find_first_of(".eE") == string_t::npos && _where == Where::Element &&
        _skipDepth == 0 && _open.size() == 2 && _open[0]->is_object() && _keys[0] == "attributes" &&
        _open[1]->is_object())
      _tooLarge.insert(_keys[1]);
    return Scalar(Json(value));
  }
  bool string(string_t& value) override { return Scalar(Json(std::move(value))); }
  bool binary(binary_t&) override { return Scalar(Json()); }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    if (_skipDepth > 0) {
      if (!_skipKeys.back().insert(key).second) Duplicate(key);
      return true;
    }
    if (_where == Where::Top) {
      if (!_topKeys.insert(key).second) Duplicate(key);
      _topKnown = false;
      for (const char* known : kTopMembers) _topKnown = _topKnown || key == known;
      // Only the first unknown name in the order of names is told.
      if (!_topKnown && (!_unknownTop || key < *_unknownTop)) _unknownTop = key;
      _topKey = std::move(key);
      return true;
    }
    auto& members = _open.back()->get_ref<Json::object_t&>();
    auto [it, added] = members.emplace(key, nullptr);
    if (!added) Duplicate(key);
    _slots.back() = &it->second;
    _names[_open.size() - 1] = NameOf(key);
    _keys[_open.size() - 1] = std::move(key);
    return true;
  }

  bool parse_error(std::size_t byte, const std::string& token,
                   const nlohmann::detail::exception& e) override {
    // A number too large for any type (out_of_range): the parser reports the byte
    // after it; the message names where it starts and an excerpt of it.
    if (e.id >= 400) {
      const std::uint64_t start = byte >= token.size() ? byte - token.size() : 0;
      Fail(start, "malformed JSON: the number " + PSText::Excerpt(token) +
                      " is out of range (number overflow)");
    }
    // The parser reports the byte after the offending character.
    Fail(byte > 0 ? byte - 1 : 0, "malformed JSON: " + ParseReason(e.what()));
  }

  // After the parse: the checks of the top level, then the first fault of a list.
  void Finish() {
    const Place root{_origin, "", "", ""};
    if (_topType != Json::value_t::object)
      root.Fail(std::string("expected an object, found ") + TypeName(Json(_topType)));
    auto format = _top.find("format");
    if (format == _top.end())
      throw ProductStructureError(_origin + ": missing \"format\" field (expected \"" +
                                  std::string(PSJsonReader::kFormat) + "\")");
    if (!format->is_string() || format->get<std::string>() != PSJsonReader::kFormat)
      throw ProductStructureError(_origin + ": unsupported format " +
                                  (format->is_string() ? PSText::Quoted(format->get<std::string>())
                                   : _formatCut
                                       ? std::string("(") + TypeName(*format) + " of more than " +
                                             std::to_string(kKeptFormat >> 10) + " KiB)"
                                       : PSText::Excerpt(format->dump())) +
                                  " (expected \"" + std::string(PSJsonReader::kFormat) + "\")");
    // _top holds the known members only; the unknown ones were named as they came.
    if (_unknownTop) root.Fail("unknown member " + PSText::Quoted(*_unknownTop));
    _structure.root = RequiredString(_top, "root", root);
    auto unit = _top.find("lengthUnit");
    if (unit != _top.end()) {
      const Place here = root.Member("lengthUnit");
      Expect(*unit, Json::value_t::object, "an object", here);
      CheckMembers(*unit, here, {"name", "metres"});
      _structure.lengthUnit.name = RequiredString(*unit, "name", here);
      if (_structure.lengthUnit.name.empty()) here.Member("name").Fail("the name is empty");
      auto metres = unit->find("metres");
      if (metres == unit->end()) here.Fail("missing member \"metres\"");
      _structure.lengthUnit.metres = Number(*metres, here.Member("metres"));
      if (!(_structure.lengthUnit.metres > 0))
        here.Member("metres").Fail("the size of the unit must be above 0");
    }
    // A list that is no array stayed among the top-level members.
    for (int list = kReferences; list < kLists; ++list) {
      if (_fault && _fault->first == list) throw ProductStructureError(_fault->second);
      RequiredArray(_top, kListNames[list], root);
    }
    const Json& leftOut = RequiredArray(_top, "leftOut", root);
    const Place here = root.Member("leftOut");
    for (std::size_t i = 0; i < leftOut.size(); ++i)
      _structure.leftOut.push_back(
          Expect(leftOut[i], Json::value_t::string, "a string", here.Element(i))
              .get<std::string>());
  }

 private:
  // Where the next event lands.
  enum class Where {
    Start,    // before the top-level value
    Top,      // between the members of the top-level object
    Member,   // inside the value of a top-level member (built in _top)
    List,     // between the objects of one of the four lists
    Element,  // inside an object of a list (built in _element)
    End,      // after the top-level value
  };
  // What becomes of a value inside a top-level member or a list's object.
  enum class Need {
    Keep,         // built as JSON: the checks read it
    Placeholder,  // an empty value of its type (a string "", an array []): only its type
                  // is read, or only its member's name
    Drop,         // left out of its array (counted in _dropped within a list's object)
  };
  // A format that is no string is quoted in its message; from so many bytes on, the
  // rest of it is dropped and the message tells its type.
  static constexpr std::uint64_t kKeptFormat = std::uint64_t{64} << 10;

  // What becomes of value, which starts now at the innermost open container of the
  // value being built, by the member it belongs to.
  Need Needed(const Json& value) {
    const bool container = value.is_structured();
    const std::size_t depth = _open.size();
    if (_where == Where::Element) {
      switch (depth) {
        case 0:  // the object itself
          return value.is_object() ? Need::Keep : Need::Placeholder;
        case 1:
          if (_names[0] == Name::Attributes || _names[0] == Name::Placement)
            return value.is_object() ? Need::Keep : Need::Placeholder;
          return _names[0] == Name::Scalar && !container ? Need::Keep : Need::Placeholder;
        case 2:  // an attribute, or a member of the placement
          if (_names[0] == Name::Attributes) return container ? Need::Placeholder : Need::Keep;
          if (_names[1] == Name::Rotation || _names[1] == Name::Translation)
            return value.is_array() ? Need::Keep : Need::Placeholder;
          return Need::Placeholder;
        default: {  // a number of the rotation or the translation: one more than it
                    // holds is counted only
          const std::size_t most = _names[1] == Name::Rotation ? 9 : 3;
          if (_open.back()->size() >= most) return Need::Drop;
          return container ? Need::Placeholder : Need::Keep;
        }
      }
    }
    if (!_topKnown) return Need::Placeholder;
    if (_topKey == "format") {
      if (depth > 0 && (_formatCut || _input.Offset() - _memberStart > kKeptFormat)) {
        _formatCut = true;
        return _open.back()->is_array() ? Need::Drop : Need::Placeholder;
      }
      return Need::Keep;
    }
    if (depth == 0) {
      if (_topKey == "lengthUnit") return value.is_object() ? Need::Keep : Need::Placeholder;
      if (_topKey == "leftOut") return value.is_array() ? Need::Keep : Need::Placeholder;
      return Need::Placeholder;  // root, or a list that is no array
    }
    if (_topKey == "lengthUnit")
      return !container && (_keys[0] == "name" || _names[0] == Name::Metres) ? Need::Keep
                                                                             : Need::Placeholder;
    // An element of leftOut: the strings up to the first other value, which is refused.
    if (_leftOutFault) return Need::Drop;
    if (!value.is_string()) _leftOutFault = true;
    return container ? Need::Placeholder : Need::Keep;
  }

  // The value being built is complete.
  void ValueDone() {
    if (_where == Where::Member) {
      _where = Where::Top;
    } else {
      _where = Where::List;
      ElementDone();
    }
  }

  [[noreturn]] void Fail(std::uint64_t offset, const std::string& what) const {
    const auto position = _input.Position(offset);
    throw ProductStructureError::At(_origin, position.first, position.second, what);
  }
  [[noreturn]] void Duplicate(const std::string& key) const {
    Fail(_input.Offset() > 0 ? _input.Offset() - 1 : 0,
         "malformed JSON: the member " + PSText::Quoted(key) + " appears twice in one object");
  }

  // Where a value goes that starts now: a new slot of the innermost container being
  // built, or the root of the value being built.
  Json* Slot() {
    if (_open.empty()) return _target;
    if (_open.back()->is_array()) {
      _open.back()->push_back(nullptr);
      return &_open.back()->back();
    }
    return _slots.back();
  }

  bool Scalar(Json value) {
    if (_skipDepth > 0) return true;
    switch (_where) {
      case Where::Start:
        _topType = value.type();
        _where = Where::End;
        return true;
      case Where::Top:
        if (_topKnown) _top[_topKey] = std::move(value);
        return true;
      case Where::List:
        _element = std::move(value);
        ElementDone();
        return true;
      case Where::Member:
      case Where::Element:
        switch (Needed(value)) {
          case Need::Keep:
            *Slot() = std::move(value);
            break;
          case Need::Placeholder:
            *Slot() = value.is_string() ? Json("") : std::move(value);
            break;
          case Need::Drop:
            if (_where == Where::Element) ++_dropped[_open.back()];
            break;
        }
        return true;
      case Where::End:
        break;
    }
    return true;
  }

  bool Open(Json container) {
    switch (_where) {
      case Where::Start:
        _topType = container.type();
        // Anything but an object is refused whole: no need to read on.
        if (!container.is_object()) return false;
        _where = Where::Top;
        return true;
      case Where::Top:
        if (container.is_array()) {
          for (int list = kReferences; list < kLists; ++list)
            if (_topKey == kListNames[list]) {
              _list = static_cast<List>(list);
              _index = 0;
              _where = Where::List;
              return true;
            }
        }
        _where = Where::Member;
        _target = _topKnown ? &_top[_topKey] : &_unknown;
        _memberStart = _input.Offset();
        break;
      case Where::List:
        _where = Where::Element;
        _target = &_element;
        break;
      case Where::Member:
      case Where::Element:
        break;
      case Where::End:
        return true;
    }
    // The top-level object, and a list's array, are two levels.
    const std::size_t base = _where == Where::Member ? 1 : 2;
    if (base + _open.size() + _skipDepth + 1 > PSJsonReader::kMaxNesting)
      Fail(_input.Offset() > 0 ? _input.Offset() - 1 : 0,
           "values nest deeper than " + std::to_string(PSJsonReader::kMaxNesting) +
               " arrays and objects");
    // A dropped value's containers: only their keys are kept, to refuse a member named
    // twice, and only while they are open.
    const Need need = _skipDepth > 0 ? Need::Drop : Needed(container);
    if (need != Need::Keep) {
      if (_skipDepth == 0) {
        if (need == Need::Placeholder)
          *Slot() = std::move(container);
        else if (_where == Where::Element)
          ++_dropped[_open.back()];
      }
      ++_skipDepth;
      _skipKeys.emplace_back();
      return true;
    }
    Json* slot = Slot();
    *slot = std::move(container);
    _open.push_back(slot);
    _slots.push_back(nullptr);
    if (_keys.size() < _open.size()) {
      _keys.resize(_open.size());
      _names.resize(_open.size());
    }
    return true;
  }

  bool Close() {
    if (_skipDepth > 0) {
      --_skipDepth;
      _skipKeys.pop_back();
      if (_skipDepth == 0 && _open.empty()) ValueDone();
      return true;
    }
    switch (_where) {
      case Where::Top:
        _where = Where::End;
        return true;
      case Where::List:
        _where = Where::Top;
        return true;
      case Where::Member:
      case Where::Element:
        _open.pop_back();
        _slots.pop_back();
        if (_open.empty()) ValueDone();
        return true;
      case Where::Start:
      case Where::End:
        break;
    }
    return true;
  }

  // One object of a list is complete: read it, unless an earlier list has a fault
  // already or this one has (only the first fault of the first faulty list is told).
  void ElementDone() {
    if (!_fault || _fault->first > _list) {
      try {
        ReadElement(_list, _element, _index, _tooLarge, _dropped, _origin, _structure);
      } catch (const ProductStructureError& e) {
        _fault.emplace(_list, e.what());
      }
    }
    ++_index;
    _element = Json();
    _tooLarge.clear();
    _dropped.clear();
    if (_progress && _input.Offset() >= _nextProgress) {
      _progress(_input.Offset(), _input.Size());
      _nextProgress = _input.Offset() + (std::uint64_t{1} << 20);
    }
  }

  PSInput& _input;
  const std::string& _origin;
  const PSJsonReader::Progress& _progress;
  std::uint64_t _nextProgress = 0;
  ProductStructure& _structure;

  Where _where = Where::Start;
  Json::value_t _topType = Json::value_t::discarded;
  Json _top = Json::object();
  std::set<std::string> _topKeys;
  std::string _topKey;
  bool _topKnown = false;                  // _topKey is a member of the format
  std::optional<std::string> _unknownTop;  // the first unknown top-level name, in order
  Json _unknown;                           // where an unknown member's value goes (empty)
  std::uint64_t _memberStart = 0;          // the offset of a top-level member's value
  bool _formatCut = false;                 // the format's value was dropped in part
  bool _leftOutFault = false;              // leftOut holds a value that is no string
  List _list = kReferences;
  std::size_t _index = 0;
  Json _element;
  std::set<std::string> _tooLarge;
  Dropped _dropped;
  std::optional<std::pair<int, std::string>> _fault;

  // The value being built: where its root goes, its open containers, the slot of the
  // member being read in each open object and that member's name.
  Json* _target = nullptr;
  std::vector<Json*> _open;
  std::vector<Json*> _slots;
  std::vector<std::string> _keys;
  std::vector<Name> _names;  // what each of _keys names
  // The containers of a dropped value that are open, and the keys of each.
  std::size_t _skipDepth = 0;
  std::vector<std::set<std::string>> _skipKeys;
};

}  // namespace

ProductStructure PSJsonReader::Read(const std::string& text, const std::string& origin) {
  PSInput input = PSInput::OfText(text);
  return Read(input, origin);
}

ProductStructure PSJsonReader::Read(PSInput& input, const std::string& origin,
                                    const Progress& progress) {
  ProductStructure structure;
  DocumentEvents events(input, origin, progress, structure);
  TokenBound bound(input, origin);
  Json::sax_parse(InputIterator(&input, &bound), InputIterator(&input, &bound), &events);
  events.Finish();
  if (progress) progress(input.Offset(), input.Size());
  return structure;
}
