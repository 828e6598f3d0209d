#include "PSJsonWriter.h"

#include <nlohmann/json.hpp>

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

Json Object(const PSObject& object) {
  Json json = Json::object();
  json["id"] = object.id;
  json["name"] = object.name;
  if (!object.type.empty()) json["type"] = object.type;
  return json;
}

// The names come from a map, so each is new to the object: its members are appended in
// the map's order, not looked up, since ordered_json finds a key by comparing it with
// every member before it (quadratic in the attributes of one object).
void Attributes(const PSObject& object, Json& json) {
  if (object.attributes.empty()) return;
  Json::object_t members;
  members.reserve(object.attributes.size());
  for (const auto& [name, value] : object.attributes)
    members.Json::object_t::Container::emplace_back(name, Value(value));
  json["attributes"] = Json(std::move(members));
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
    text.Member("root", structure.root);
    if (structure.lengthUnit.metres > 0 || !structure.lengthUnit.name.empty())
      text.Member("lengthUnit",
                  {{"name", structure.lengthUnit.name}, {"metres", structure.lengthUnit.metres}});
    text.List("references", structure.references, [](const PSReference& reference) {
      Json json = Object(reference);
      Attributes(reference, json);
      return json;
    });
    text.List("instances", structure.instances, [](const PSInstance& instance) {
      Json json = Object(instance);
      json["father"] = instance.father;
      json["reference"] = instance.reference;
      json["placement"] = {{"rotation", instance.placement.rotation},
                           {"translation", instance.placement.translation}};
      Attributes(instance, json);
      return json;
    });
    text.List("representationReferences", structure.repReferences,
              [](const PSRepReference& reference) {
                Json json = Object(reference);
                Attributes(reference, json);
                return json;
              });
    text.List("representationInstances", structure.repInstances, [](const PSRepInstance& instance) {
      Json json = Object(instance);
      json["father"] = instance.father;
      json["reference"] = instance.reference;
      Attributes(instance, json);
      return json;
    });
    if (!structure.leftOut.empty()) text.Member("leftOut", structure.leftOut);
  } catch (const nlohmann::json::type_error&) {
    // The only error of dump: a string that is not UTF-8 (the reader refuses those).
    throw ProductStructureError("cannot write the document: a text is not valid UTF-8");
  }
  return text.Finish();
}
