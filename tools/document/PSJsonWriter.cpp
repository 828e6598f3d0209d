#include "PSJsonWriter.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "PSJsonReader.h"

namespace {

// Members keep the order in which they are written, so files read well and diff well.
using Json = nlohmann::ordered_json;

Json Value(const PSValue& value) {
  switch (value.kind) {
    case PSValue::Kind::Boolean:
      return Json(value.boolean);
    case PSValue::Kind::Integer:
      return Json(value.integer);
    case PSValue::Kind::Real:
      return Json(value.real);
    case PSValue::Kind::String:
      break;
  }
  return Json(value.text);
}

Json Value(const std::string& text) { return Json(text); }
Json Value(double number) { return Json(number); }
template <std::size_t N>
Json Value(const std::array<double, N>& numbers) {
  return Json(numbers);
}
Json Value(const std::vector<std::string>& texts) { return Json(texts); }

// The names come from a map, so each is new to the object: its members are appended in
// the map's order, not looked up, since ordered_json finds a key by comparing it with
// every member before it (quadratic in the attributes of one object).
Json Value(const std::map<std::string, PSValue>& values) {
  Json::object_t members;
  members.reserve(values.size());
  for (const auto& [name, value] : values)
    members.Json::object_t::Container::emplace_back(name, Value(value));
  return Json(std::move(members));
}

// Whether a member is written: always, unless it may be left out and has its default.
template <class M, class T>
bool Written(const M& member, const T& value) {
  return member.presence != PSPresence::kIfSet || !(value == T{});
}

// The members of T in the order in which they are written: as listed, except that
// attribute values come last, so that the few fixed members of an object stand together
// at its head however many attributes follow.
template <class T, class Write>
void InWritingOrder(Write&& write) {
  using Values = std::map<std::string, PSValue>;
  T::Members([&](const auto& member) {
    if constexpr (!std::is_same_v<PSValueOf<decltype(member)>, Values>) write(member);
  });
  T::Members([&](const auto& member) {
    if constexpr (std::is_same_v<PSValueOf<decltype(member)>, Values>) write(member);
  });
}

// An object of members, each appended (its names are all different).
template <class T, std::enable_if_t<PSIsRecord<T>::value, int> = 0>
Json Value(const T& record) {
  Json::object_t members;
  InWritingOrder<T>([&](const auto& member) {
    const auto& value = record.*member.field;
    if (Written(member, value))
      members.Json::object_t::Container::emplace_back(member.name, Value(value));
  });
  return Json(std::move(members));
}

}  // namespace

namespace {

// The document written member by member and object by object, each dumped alone and
// indented to its place, so that the text is that of the whole document dumped with
// two-space indentation without the whole document ever being held as JSON.
class Text {
 public:
  // A member of the top level.
  void Member(const char* key, const Json& value) {
    Open(key);
    Append(value, 2);
  }
  // A list of the top level, its objects made one at a time by make.
  template <class T, class Make>
  void List(const char* key, const std::vector<T>& objects, Make make) {
    Open(key);
    if (objects.empty()) {
      _text += "[]";
      return;
    }
    _text += "[";
    for (std::size_t i = 0; i < objects.size(); ++i) {
      _text += i ? ",\n    " : "\n    ";
      Append(make(objects[i]), 4);
    }
    _text += "\n  ]";
  }
  std::string Finish() { return std::move(_text) + "\n}\n"; }

 private:
  void Open(const char* key) {
    _text += _text.empty() ? "{\n  " : ",\n  ";
    _text += Json(key).dump() + ": ";
  }
  // Dumped strings hold no raw line breaks: each one in the dump starts a line.
  void Append(const Json& value, std::size_t indent) {
    for (char c : value.dump(2)) {
      _text += c;
      if (c == '\n') _text.append(indent, ' ');
    }
  }

  std::string _text;
};

}  // namespace

std::string PSJsonWriter::Write(const ProductStructure& structure) {
  Text text;
  try {
    text.Member("format", PSJsonReader::kFormat);
    InWritingOrder<ProductStructure>([&](const auto& member) {
      const auto& value = structure.*member.field;
      if constexpr (PSIsList<std::decay_t<decltype(value)>>::value)
        text.List(member.name, value, [](const auto& object) { return Value(object); });
      else if (Written(member, value))
        text.Member(member.name, Value(value));
    });
  } catch (const nlohmann::json::type_error&) {
    // The only error of dump: a string that is not UTF-8 (the reader refuses those).
    throw ProductStructureError("cannot write the document: a text is not valid UTF-8");
  }
  return text.Finish();
}
