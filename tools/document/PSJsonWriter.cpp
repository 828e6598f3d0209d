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

void Attributes(const PSObject& object, Json& json) {
  if (object.attributes.empty()) return;
  Json attributes = Json::object();
  for (const auto& [name, value] : object.attributes) attributes[name] = Value(value);
  json["attributes"] = std::move(attributes);
}

}  // namespace

std::string PSJsonWriter::Write(const ProductStructure& structure) {
  Json top = Json::object();
  top["format"] = PSJsonReader::kFormat;
  top["root"] = structure.root;
  if (structure.lengthUnit.metres > 0 || !structure.lengthUnit.name.empty())
    top["lengthUnit"] = {{"name", structure.lengthUnit.name},
                         {"metres", structure.lengthUnit.metres}};
  Json& references = top["references"] = Json::array();
  for (const PSReference& reference : structure.references) {
    Json json = Object(reference);
    Attributes(reference, json);
    references.push_back(std::move(json));
  }
  Json& instances = top["instances"] = Json::array();
  for (const PSInstance& instance : structure.instances) {
    Json json = Object(instance);
    json["father"] = instance.father;
    json["reference"] = instance.reference;
    json["placement"] = {{"rotation", instance.placement.rotation},
                         {"translation", instance.placement.translation}};
    Attributes(instance, json);
    instances.push_back(std::move(json));
  }
  Json& repReferences = top["representationReferences"] = Json::array();
  for (const PSRepReference& reference : structure.repReferences) {
    Json json = Object(reference);
    Attributes(reference, json);
    repReferences.push_back(std::move(json));
  }
  Json& repInstances = top["representationInstances"] = Json::array();
  for (const PSRepInstance& instance : structure.repInstances) {
    Json json = Object(instance);
    json["father"] = instance.father;
    json["reference"] = instance.reference;
    Attributes(instance, json);
    repInstances.push_back(std::move(json));
  }
  if (!structure.leftOut.empty()) top["leftOut"] = structure.leftOut;
  try {
    return top.dump(2) + "\n";
  } catch (const nlohmann::json::type_error&) {
    // The only error of dump: a string that is not UTF-8 (the reader refuses those).
    throw ProductStructureError("cannot write the document: a text is not valid UTF-8");
  }
}
