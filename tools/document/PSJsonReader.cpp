#include "PSJsonReader.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "PSText.h"

const char* const PSJsonReader::kFormat = "veltrane-product-structure/1";

namespace {

using Json = nlohmann::json;

// Where a member sits, for messages: the origin, the object of a list that holds it
// ("instances[3]") with its id once known, and the member's path inside that object. A
// place is made for every value read, and its text only for a fault: it holds no text of
// its own, only what names it (lent) and the place whose path its own step extends, which
// outlives it (each place lives while the value it names is read).
class Place {
 public:
  // The top level of the document, or the list named list.
  explicit Place(const std::string& origin, const char* list = nullptr)
      : _origin(origin), _list(list) {}

  [[noreturn]] void Fail(const std::string& what) const {
    std::string where = _origin;
    if (_list || _index != kNone) {
      where += ": ";
      if (_list) where += _list;
      if (_index != kNone) where += "[" + std::to_string(_index) + "]";
    }
    if (HasId()) where += " (id " + PSText::Quoted(*_id) + ")";
    if (_step != Step::None) where += ": " + Path();
    throw ProductStructureError(where + ": " + what);
  }
  // The member named key (lent: it must outlive the place).
  Place Member(std::string_view key) const {
    Place place = Below();
    place._step = Step::Key;
    place._key = key;
    return place;
  }
  Place Element(std::size_t index) const {
    // An object of a list is named by its index until its id is known.
    if (_step == Step::None && !HasId() && _index == kNone) {
      Place place = *this;
      place._index = index;
      return place;
    }
    Place place = Below();
    place._step = Step::Element;
    place._element = index;
    return place;
  }
  // The object's id, once read (lent: it must outlive the place).
  void SetId(const std::string& id) { _id = &id; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  enum class Step { None, Key, Element };

  // An empty id names nothing.
  bool HasId() const noexcept { return _id && !_id->empty(); }
  // A place in this one's object whose path extends this one's.
  Place Below() const {
    Place place = *this;
    place._up = _step == Step::None ? nullptr : this;
    return place;
  }
  // The member's path: "placement.rotation[3]".
  std::string Path() const {
    std::vector<const Place*> steps;
    for (const Place* place = this; place; place = place->_up) steps.push_back(place);
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      if ((*it)->_step == Step::Element) {
        path += "[" + std::to_string((*it)->_element) + "]";
      } else {
        if (!path.empty()) path += ".";
        path += PSText::Excerpt(std::string((*it)->_key));
      }
    }
    return path;
  }

  const std::string& _origin;
  const char* _list;
  std::size_t _index = kNone;
  const std::string* _id = nullptr;
  const Place* _up = nullptr;  // the place whose path this one's step extends
  Step _step = Step::None;
  std::string_view _key;
  std::size_t _element = 0;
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

const Json& Expect(const Json& value, Json::value_t type, const char* wanted, const Place& place) {
  if (value.type() != type)
    place.Fail(std::string("expected ") + wanted + ", found " + TypeName(value));
  return value;
}

double Number(const Json& value, const Place& place) {
  if (!value.is_number()) place.Fail(std::string("expected a number, found ") + TypeName(value));
  const double number = value.get<double>();
  if (!std::isfinite(number)) place.Fail("the number is not finite");
  return number;
}

using AttributeValues = std::map<std::string, PSValue>;

template <class T>
struct IsNumbers : std::false_type {};
template <std::size_t N>
struct IsNumbers<std::array<double, N>> : std::true_type {};

// What the reader learnt of values as it parsed them that the JSON it kept cannot show,
// by the array or object that holds them: how many numbers it left out of an array
// beyond those it needs, and which attributes were written as integers beyond 64 bits
// (JSON parsers take those for reals).
struct Marks {
  std::map<const Json*, std::size_t> dropped;
  std::map<const Json*, std::set<std::string>> tooLarge;

  void Clear() {
    dropped.clear();
    tooLarge.clear();
  }
};

// The document's members read from the JSON kept of them, as their description says
// (ProductStructure.h): each value by its type, each object member by member in the
// order listed, each member's check on the value read. The first fault ends the reading.
class Reading {
 public:
  explicit Reading(const Marks& marks) : _marks(marks) {}

  // An object of members. The members every object of a list has come first, so that
  // every later message names the object by its id; then any member that the
  // description does not list is refused, so that a misspelt key is an error instead of
  // a silently lost value; then the other members.
  template <class T>
  void Record(const Json& json, Place place, T& out) const {
    Expect(json, Json::value_t::object, "an object", place);
    bool checked = false;
    T::Members([&](const auto& member) {
      using Owner = typename std::decay_t<decltype(member)>::Owner;
      if (!checked && !std::is_same_v<Owner, PSObject>) {
        Unknown<T>(json, place);
        checked = true;
      }
      Member(json, place, member, out);
    });
    if (!checked) Unknown<T>(json, place);
  }

  // One member of object, which place names, into out; place takes the object's id
  // once read.
  template <class M, class O>
  void Member(const Json& object, Place& place, const M& member, O& out) const {
    auto& value = out.*member.field;
    auto it = object.find(member.name);
    if (it == object.end()) {
      if (member.presence == PSPresence::kRequired)
        place.Fail(std::string("missing member \"") + member.name + "\"");
      if (member.fallback) value = out.*member.fallback;
      return;
    }
    const Place here = place.Member(member.name);
    Value(*it, here, value);
    if (member.check) {
      const PSFault fault = member.check(value);
      if (!fault.what.empty()) {
        if (member.identifies) place.Fail(fault.what);
        if (fault.element != PSFault::kWhole) here.Element(fault.element).Fail(fault.what);
        here.Fail(fault.what);
      }
    }
    if constexpr (std::is_same_v<PSValueOf<M>, std::string>)
      if (member.identifies) place.SetId(value);
  }

 private:
  template <class T>
  static void Unknown(const Json& json, const Place& place) {
    for (auto it = json.begin(); it != json.end(); ++it) {
      bool known = false;
      T::Members([&](const auto& member) { known = known || it.key() == member.name; });
      if (!known) place.Fail("unknown member " + PSText::Quoted(it.key()));
    }
  }

  void Value(const Json& json, const Place& here, std::string& out) const {
    out = Expect(json, Json::value_t::string, "a string", here).get<std::string>();
  }
  void Value(const Json& json, const Place& here, double& out) const { out = Number(json, here); }
  template <std::size_t N>
  void Value(const Json& json, const Place& here, std::array<double, N>& out) const {
    Expect(json, Json::value_t::array, "an array", here);
    const auto gone = _marks.dropped.find(&json);
    const std::size_t size = json.size() + (gone == _marks.dropped.end() ? 0 : gone->second);
    if (size != N)
      here.Fail("expected " + std::to_string(N) + " numbers, found " + std::to_string(size));
    for (std::size_t i = 0; i < N; ++i) out[i] = Number(json[i], here.Element(i));
  }
  void Value(const Json& json, const Place& here, AttributeValues& out) const {
    Expect(json, Json::value_t::object, "an object", here);
    static const std::set<std::string> kNone;
    const auto marked = _marks.tooLarge.find(&json);
    const std::set<std::string>& tooLarge =
        marked == _marks.tooLarge.end() ? kNone : marked->second;
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (it.key().empty()) here.Fail("an attribute name is empty");
      out[it.key()] = Attribute(it.value(), tooLarge.count(it.key()) != 0, here.Member(it.key()));
    }
  }
  void Value(const Json& json, const Place& here, std::vector<std::string>& out) const {
    Expect(json, Json::value_t::array, "an array", here);
    for (std::size_t i = 0; i < json.size(); ++i)
      out.push_back(
          Expect(json[i], Json::value_t::string, "a string", here.Element(i)).get<std::string>());
  }
  template <class T, std::enable_if_t<PSIsRecord<T>::value, int> = 0>
  void Value(const Json& json, const Place& here, T& out) const {
    Record(json, here, out);
  }
  // A list is read object by object as it comes (ReadElement): what is kept of it here
  // is a value that is no array.
  template <class T>
  void Value(const Json& json, const Place& here, std::vector<T>&) const {
    Expect(json, Json::value_t::array, "an array", here);
  }

  // An attribute value. tooLarge: the value was written as an integer beyond 64 bits,
  // which JSON parsers otherwise take for a real.
  static PSValue Attribute(const Json& value, bool tooLarge, const Place& place) {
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
        place.Fail(std::string("expected a boolean, a number or a string, found ") +
                   TypeName(value));
    }
    return result;
  }

  const Marks& _marks;
};

// Reads one object of a list, by the list's place among the lists, and hands it to sink;
// a fault of the object is kept in fault instead, and nothing is handed.
void ReadElement(std::size_t list, const Json& json, std::size_t index, const Marks& marks,
                 const std::string& origin, PSObjectSink& sink, std::optional<std::string>& fault) {
  std::size_t at = 0;
  ProductStructure::Members([&](const auto& member) {
    using Value = PSValueOf<decltype(member)>;
    if constexpr (PSIsList<Value>::value) {
      if (at++ != list) return;
      typename Value::value_type object;
      try {
        Reading(marks).Record(json, Place(origin, member.name).Element(index), object);
      } catch (const ProductStructureError& e) {
        fault = e.what();
        return;
      }
      sink.Take(std::move(object));
    }
  });
}

// The sink of a whole document: each object appended to its list.
class Collect : public PSObjectSink {
 public:
  explicit Collect(ProductStructure& structure) : _structure(structure) {}
  void Take(PSReference&& reference) override {
    _structure.references.push_back(std::move(reference));
  }
  void Take(PSInstance&& instance) override { _structure.instances.push_back(std::move(instance)); }
  void Take(PSRepReference&& reference) override {
    _structure.repReferences.push_back(std::move(reference));
  }
  void Take(PSRepInstance&& instance) override {
    _structure.repInstances.push_back(std::move(instance));
  }

 private:
  ProductStructure& _structure;
};

// The shape of a member's value, by which the streaming reader decides what of it to
// keep.
enum class Shape {
  Text,     // a string
  Number,   // a number
  Numbers,  // an array of count numbers
  Values,   // an object of attribute values
  Texts,    // an array of strings
  Record,   // an object of members
  List,     // an array of objects of members, read one at a time
  Format,   // the format's value, quoted in its message
};

// The description of the document as the streaming reader walks it: a member's name and
// shape, and the members of an object (for a list, the one object of its elements).
struct Node {
  Node(std::string nodeName, Shape nodeShape) : name(std::move(nodeName)), shape(nodeShape) {}

  std::string name;
  Shape shape;
  std::size_t count = 0;  // Numbers: how many
  std::size_t list = 0;   // List: its place among the lists
  std::vector<Node> members;

  const Node* Member(const std::string& key) const {
    for (const Node& member : members)
      if (member.name == key) return &member;
    return nullptr;
  }
};

template <class T>
Node NodeOf(std::string name) {
  Node node{std::move(name), Shape::Record};
  if constexpr (std::is_same_v<T, std::string>) {
    node.shape = Shape::Text;
  } else if constexpr (std::is_same_v<T, double>) {
    node.shape = Shape::Number;
  } else if constexpr (IsNumbers<T>::value) {
    node.shape = Shape::Numbers;
    node.count = std::tuple_size<T>::value;
  } else if constexpr (std::is_same_v<T, AttributeValues>) {
    node.shape = Shape::Values;
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    node.shape = Shape::Texts;
  } else if constexpr (PSIsList<T>::value) {
    node.shape = Shape::List;
    node.members.push_back(NodeOf<typename T::value_type>(std::string()));
  } else {
    static_assert(PSIsRecord<T>::value, "a member of the document of no shape the reader knows");
    T::Members([&node](const auto& member) {
      node.members.push_back(NodeOf<PSValueOf<decltype(member)>>(member.name));
    });
  }
  return node;
}

// The top level: the format, then the document's members.
const Node& Top() {
  static const Node top = [] {
    Node node = NodeOf<ProductStructure>(std::string());
    node.members.insert(node.members.begin(), Node{"format", Shape::Format});
    std::size_t list = 0;
    for (Node& member : node.members)
      if (member.shape == Shape::List) member.list = list++;
    return node;
  }();
  return top;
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
        // The parser takes a NUL byte for the end of the input, and would leave what
        // follows unread: its place is kept, for the reader to refuse it.
        if (c == '\0' && _nul == kNoNul) _nul = _input.Offset();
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

  // Whether a NUL byte came outside strings, and the offset of the first.
  bool SawNul(std::uint64_t& at) const {
    at = _nul;
    return _nul != kNoNul;
  }

 private:
  enum class State { Outside, String, Escape, Number };
  static constexpr std::uint64_t kNoNul = ~std::uint64_t{0};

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
  std::uint64_t _nul = kNoNul;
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

// The parser's events, turned into the document: the top-level members other than the
// four lists are kept as JSON (they are small), each object of a list is built as JSON,
// read into the structure and dropped. Only what the checks read is kept: a value whose
// content no check reads (an unknown member's, a container where the format wants a
// string, ...) is kept as an empty value of its type, or not at all, and its events are
// dropped as they come, so that memory stays bounded by the document whatever such a
// value holds. Malformed JSON, a member named twice in one object (also inside dropped
// values) and nesting beyond the limit end the reading at once. A fault of a list's
// object is kept and the reading goes on, so that the faults are reported in the
// order of the format's rules (the format, unknown members, then the members in the
// order of their description, ProductStructure.h) wherever in the file they stand.
// Empties value without allocating. The JSON library's destructor of a non-empty array or
// object first reserves a vector for its children, in a destructor that may not throw: when
// memory runs out there, the process ends. Emptied from the leaves up, a value holds only
// empty containers when the library destroys it. The recursion is as deep as the values
// nest, which the reader bounds (kMaxNesting).
void Discard(Json& value) noexcept {
  if (value.is_array()) {
    auto& array = value.get_ref<Json::array_t&>();
    for (Json& child : array) Discard(child);
    array.clear();
  } else if (value.is_object()) {
    auto& object = value.get_ref<Json::object_t&>();
    for (auto& member : object) Discard(member.second);
    object.clear();
  }
  value = nullptr;
}

class DocumentEvents : public nlohmann::json_sax<Json> {
 public:
  DocumentEvents(PSInput& input, const std::string& origin, const PSJsonReader::Progress& progress,
                 PSObjectSink& sink, ProductStructure& structure)
      : _input(input), _origin(origin), _progress(progress), _sink(sink), _structure(structure) {}
  ~DocumentEvents() override {
    Discard(_top);
    Discard(_element);
    Discard(_unknown);
  }
  DocumentEvents(const DocumentEvents&) = delete;
  DocumentEvents& operator=(const DocumentEvents&) = delete;

  bool null() override { return Scalar(Json(nullptr)); }
  bool boolean(bool value) override { return Scalar(Json(value)); }
  bool number_integer(number_integer_t value) override { return Scalar(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(Json(value)); }
  bool number_float(number_float_t value, const string_t& text) override {
    // An integer beyond 64 bits comes as a real; remembered where it matters, in an
    // attribute value: {"attributes": {"name": 18446744073709551616}}.
    if (text.find_first_of(".eE") == string_t::npos && _skipDepth == 0 && !_open.empty() &&
        _nodes.back()->shape == Shape::Values)
      CurrentMarks().tooLarge[_open.back()].insert(_keys[_open.size() - 1]);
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
      _topNode = Top().Member(key);
      // Only the first unknown name in the order of names is told.
      if (!_topNode && (!_unknownTop || key < *_unknownTop)) _unknownTop = key;
      _topKey = std::move(key);
      return true;
    }
    auto& members = _open.back()->get_ref<Json::object_t&>();
    auto [it, added] = members.emplace(key, nullptr);
    if (!added) Duplicate(key);
    _slots.back() = &it->second;
    // The attributes' names are no members of the description.
    const Node& within = *_nodes.back();
    _members[_open.size() - 1] = within.shape == Shape::Record ? within.Member(key) : nullptr;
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
    // The parser reports the byte after the offending character; a NUL byte, which it
    // takes for the end of the input, is named as what it is.
    const std::uint64_t at = byte > 0 ? byte - 1 : 0;
    std::uint64_t nul = 0;
    if (_bound && _bound->SawNul(nul) && nul == at)
      Fail(at, "malformed JSON: a NUL byte, which JSON allows only escaped inside a string");
    Fail(at, "malformed JSON: " + ParseReason(e.what()));
  }

  // After a parse that succeeded: the parser ends at a NUL byte as at the end of the
  // input, so a NUL after the value, and whatever follows it, is trailing data.
  void CheckEnd() const {
    std::uint64_t nul = 0;
    if (_bound && _bound->SawNul(nul))
      Fail(nul, "malformed JSON: trailing data after the value, from a NUL byte on");
  }
  void Watch(const TokenBound& bound) { _bound = &bound; }

  // After the parse: the checks of the top level, then the first fault of a list.
  void Finish() {
    const Place root(_origin);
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
    // Then the members as their description lists them. A list's first fault was kept as
    // its objects came; a list that is no array stayed among the top-level members.
    std::size_t list = 0;
    const Reading reading(_topMarks);
    ProductStructure::Members([&](const auto& member) {
      if constexpr (PSIsList<PSValueOf<decltype(member)>>::value)
        if (_fault && _fault->first == list++) throw ProductStructureError(_fault->second);
      Place place = root;
      reading.Member(_top, place, member, _structure);
    });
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
    Drop,         // left out of its array (counted in the marks)
  };
  // A format that is no string is quoted in its message; from so many bytes on, the
  // rest of it is dropped and the message tells its type.
  static constexpr std::uint64_t kKeptFormat = std::uint64_t{64} << 10;

  // What becomes of value, which starts now at the innermost open container of the
  // value being built, by the member it belongs to or the container that holds it.
  Need Needed(const Json& value) {
    if (_open.empty()) return NeededAs(_base, value);
    const Node& within = *_nodes.back();
    const bool container = value.is_structured();
    switch (within.shape) {
      case Shape::Record:
        return NeededAs(_members[_open.size() - 1], value);
      case Shape::Format:
        if (_formatCut || _input.Offset() - _memberStart > kKeptFormat) {
          _formatCut = true;
          return _open.back()->is_array() ? Need::Drop : Need::Placeholder;
        }
        return Need::Keep;
      case Shape::Numbers:  // one more number than it holds is counted only
        if (_open.back()->size() >= within.count) return Need::Drop;
        return container ? Need::Placeholder : Need::Keep;
      case Shape::Texts:  // the strings up to the first other value, which is refused
        if (_textsFault) return Need::Drop;
        if (!value.is_string()) _textsFault = true;
        return container ? Need::Placeholder : Need::Keep;
      case Shape::Values:  // an attribute
      default:
        return container ? Need::Placeholder : Need::Keep;
    }
  }
  // What becomes of the value of a member that node describes (null: a member the
  // description does not list, of which only the name is read).
  static Need NeededAs(const Node* node, const Json& value) {
    if (!node) return Need::Placeholder;
    switch (node->shape) {
      case Shape::Text:
      case Shape::Number:
        return value.is_structured() ? Need::Placeholder : Need::Keep;
      case Shape::Record:
      case Shape::Values:
        return value.is_object() ? Need::Keep : Need::Placeholder;
      case Shape::Numbers:
      case Shape::Texts:
        return value.is_array() ? Need::Keep : Need::Placeholder;
      case Shape::Format:
        return Need::Keep;
      case Shape::List:  // one that is no array; an array is read object by object
        break;
    }
    return Need::Placeholder;
  }
  // Where what the reader learns of the values being built goes.
  Marks& CurrentMarks() { return _where == Where::Element ? _elementMarks : _topMarks; }

  // The document's modules go to the sink once both its format and its modules are read,
  // and sound: the modules then pass their member's check as Finish reads them.
  void OfferModules() {
    if (_modulesOffered) return;
    const auto format = _top.find("format");
    if (format == _top.end() || !format->is_string() ||
        format->get_ref<const Json::string_t&>() != PSJsonReader::kFormat)
      return;
    ProductStructure::Members([&](const auto& member) {
      if constexpr (std::is_same_v<PSValueOf<decltype(member)>, std::vector<std::string>>) {
        if (member.field != &ProductStructure::modules || _top.find(member.name) == _top.end())
          return;
        _modulesOffered = true;
        ProductStructure read;
        Place place(_origin);
        try {
          Reading(_topMarks).Member(_top, place, member, read);
        } catch (const ProductStructureError&) {
          return;  // told by Finish, in its turn
        }
        _sink.Modules(read.modules);
      }
    });
  }

  // The value being built is complete.
  void ValueDone() {
    if (_where == Where::Member) {
      _where = Where::Top;
      OfferModules();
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
        if (_topNode) _top[_topKey] = std::move(value);
        OfferModules();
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
            ++CurrentMarks().dropped[_open.back()];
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
        if (container.is_array() && _topNode && _topNode->shape == Shape::List) {
          _list = _topNode;
          _index = 0;
          _where = Where::List;
          return true;
        }
        _where = Where::Member;
        _base = _topNode;
        _target = _topNode ? &_top[_topKey] : &_unknown;
        _memberStart = _input.Offset();
        break;
      case Where::List:
        _where = Where::Element;
        _base = &_list->members[0];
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
        else
          ++CurrentMarks().dropped[_open.back()];
      }
      ++_skipDepth;
      _skipKeys.emplace_back();
      return true;
    }
    // What describes the container: its member's node, or within the format's value the
    // format's.
    const Node* node = _open.empty()                           ? _base
                       : _nodes.back()->shape == Shape::Format ? _nodes.back()
                                                               : _members[_open.size() - 1];
    if (node->shape == Shape::Texts) _textsFault = false;
    Json* slot = Slot();
    *slot = std::move(container);
    _open.push_back(slot);
    _slots.push_back(nullptr);
    _nodes.push_back(node);
    if (_keys.size() < _open.size()) {
      _keys.resize(_open.size());
      _members.resize(_open.size());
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
        _nodes.pop_back();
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
    if (!_fault || _fault->first > _list->list) {
      std::optional<std::string> fault;
      ReadElement(_list->list, _element, _index, _elementMarks, _origin, _sink, fault);
      if (fault) _fault.emplace(_list->list, std::move(*fault));
    }
    ++_index;
    Discard(_element);
    _elementMarks.Clear();
    if (_progress && _input.Offset() >= _nextProgress) {
      _progress(_input.Offset(), _input.Size());
      _nextProgress = _input.Offset() + (std::uint64_t{1} << 20);
    }
  }

  PSInput& _input;
  const std::string& _origin;
  const PSJsonReader::Progress& _progress;
  std::uint64_t _nextProgress = 0;
  PSObjectSink& _sink;
  ProductStructure& _structure;
  bool _modulesOffered = false;  // the modules were read for the sink (handed or not)

  Where _where = Where::Start;
  Json::value_t _topType = Json::value_t::discarded;
  Json _top = Json::object();
  std::set<std::string> _topKeys;
  std::string _topKey;
  const Node* _topNode = nullptr;          // what _topKey names; null: no member of the format
  std::optional<std::string> _unknownTop;  // the first unknown top-level name, in order
  Json _unknown;                           // where an unknown member's value goes (empty)
  std::uint64_t _memberStart = 0;          // the offset of a top-level member's value
  bool _formatCut = false;                 // the format's value was dropped in part
  bool _textsFault = false;                // the strings being read hold a value that is no string
  Marks _topMarks;                         // of the values of the top-level members
  const Node* _list = nullptr;             // the list being read
  std::size_t _index = 0;
  Json _element;
  Marks _elementMarks;
  std::optional<std::pair<std::size_t, std::string>> _fault;  // by the list's place

  // The value being built: what describes it, where its root goes, its open containers
  // and what describes each, the slot of the member being read in each open object, that
  // member's name and what describes it.
  const Node* _base = nullptr;
  Json* _target = nullptr;
  std::vector<Json*> _open;
  std::vector<const Node*> _nodes;
  std::vector<Json*> _slots;
  std::vector<std::string> _keys;
  std::vector<const Node*> _members;
  // The containers of a dropped value that are open, and the keys of each.
  std::size_t _skipDepth = 0;
  std::vector<std::set<std::string>> _skipKeys;
  const TokenBound* _bound = nullptr;
};

}  // namespace

ProductStructure PSJsonReader::Read(const std::string& text, const std::string& origin) {
  PSInput input = PSInput::OfText(text);
  return Read(input, origin);
}

ProductStructure PSJsonReader::Read(PSInput& input, const std::string& origin,
                                    const Progress& progress) {
  ProductStructure objects;
  Collect collect(objects);
  ProductStructure structure = Read(input, origin, collect, progress);
  ProductStructure::Members([&](const auto& member) {
    if constexpr (PSIsList<PSValueOf<decltype(member)>>::value)
      structure.*member.field = std::move(objects.*member.field);
  });
  return structure;
}

ProductStructure PSJsonReader::Read(PSInput& input, const std::string& origin, PSObjectSink& sink,
                                    const Progress& progress) {
  ProductStructure structure;
  DocumentEvents events(input, origin, progress, sink, structure);
  TokenBound bound(input, origin);
  events.Watch(bound);
  Json::sax_parse(InputIterator(&input, &bound), InputIterator(&input, &bound), &events);
  events.CheckEnd();
  events.Finish();
  if (progress) progress(input.Offset(), input.Size());
  return structure;
}
