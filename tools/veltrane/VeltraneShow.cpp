// show: every answer that the adapters give about one object. An answer that fails is
// shown with its result code, since what an adapter refuses is part of what it says.
#include "KORPSObject.h"
#include "VeltraneCommands.h"
#include "VeltraneFormat.h"
#include "VeltraneKnowledgeware.h"
#include "VeltraneNavigator.h"
#include "VeltraneProperties.h"
#include "VeltranePropertySheet.h"
#include "VeltraneTable.h"
#include "VeltraneWorkspace.h"

namespace {

// One answer, as a text cell and as JSON.
struct Shown {
  std::string text;
  VeltraneJson json;
};

Shown Object(const VeltraneAnswer& answer) {
  VeltraneJson json = {{"code", VeltraneFormat::Code(answer.code)}};
  if (answer.object) json["id"] = VeltraneFormat::Id(answer.object);
  std::string text = SUCCEEDED(answer.code) ? VeltraneFormat::Label(answer.object)
                                            : "- (" + VeltraneFormat::Code(answer.code) + ")";
  return {text, json};
}

Shown Boolean(const VeltraneBoolean& answer) {
  if (!answer.known) return {"- (no KORIPrdObject)", nullptr};
  return {answer.value ? "yes" : "no", answer.value};
}

Shown List(HRESULT code, const VeltraneNavigator::Objects& objects) {
  VeltraneJson ids = VeltraneJson::array();
  std::string text;
  for (const KORBaseUnknown_var& object : objects) {
    ids.push_back(VeltraneFormat::Id(object));
    text += (text.empty() ? "" : ", ") + VeltraneFormat::Id(object);
  }
  if (FAILED(code))
    text = "- (" + VeltraneFormat::Code(code) + ")";
  else if (text.empty())
    text = "none";
  return {text, {{"code", VeltraneFormat::Code(code)}, {"ids", ids}}};
}

Shown Placement(HRESULT code, const KORMathTransformation& placement, const PSLengthUnit& unit) {
  if (FAILED(code))
    return {"- (" + VeltraneFormat::Code(code) + ")", {{"code", VeltraneFormat::Code(code)}}};
  return {VeltraneFormat::Placement(placement, unit),
          {{"code", VeltraneFormat::Code(code)},
           {"placement", VeltraneFormat::PlacementJson(placement)}}};
}

// The sheet's attributes: name=value, "(read-only)" where the sheet does not let a user
// write it, "(no value)" where it has none; a failure after some shows after them.
Shown Sheet(HRESULT code, const VeltranePropertySheet::Properties& properties) {
  std::string text;
  VeltraneJson list = VeltraneJson::array();
  for (const auto& property : properties) {
    std::string item = property.name + "=" +
                       (property.valued ? VeltraneFormat::Value(property.value) : "(no value)");
    if (!property.writable) item += " (read-only)";
    text += (text.empty() ? "" : ", ") + item;
    VeltraneJson entry = {{"name", property.name}, {"writable", property.writable}};
    entry["value"] = property.valued ? VeltraneFormat::ValueJson(property.value) : VeltraneJson();
    list.push_back(std::move(entry));
  }
  if (FAILED(code))
    text += (text.empty() ? "- (" : " (then ") + VeltraneFormat::Code(code) + ")";
  else if (text.empty())
    text = "none";
  return {text, {{"code", VeltraneFormat::Code(code)}, {"properties", std::move(list)}}};
}

}  // namespace

void VeltraneShow(const VeltraneWorkspace& workspace, const std::string& id, bool json,
                  std::ostream& out) {
  KORBaseUnknown* object = workspace.Find(id);
  std::vector<std::pair<std::string, Shown>> answers;
  answers.emplace_back("father", Object(VeltraneNavigator::Father(object)));
  answers.emplace_back("reference", Object(VeltraneNavigator::Reference(object)));
  answers.emplace_back("root", Object(VeltraneNavigator::Root(object)));
  answers.emplace_back("isReference", Boolean(VeltraneNavigator::IsReference(object)));
  answers.emplace_back("isRoot", Boolean(VeltraneNavigator::IsRoot(object)));
  VeltraneNavigator::Objects instances;
  const HRESULT instancesCode = VeltraneNavigator::Instances(object, instances);
  answers.emplace_back("instances", List(instancesCode, instances));
  int count = 0;
  const HRESULT countCode = VeltraneNavigator::ChildCount(object, count);
  answers.emplace_back("children",
                       Shown{SUCCEEDED(countCode) ? std::to_string(count)
                                                  : "- (" + VeltraneFormat::Code(countCode) + ")",
                             {{"code", VeltraneFormat::Code(countCode)}}});
  if (SUCCEEDED(countCode)) answers.back().second.json["count"] = count;
  KORMathTransformation position, absolute;
  const HRESULT positionCode = VeltraneNavigator::Position(object, position);
  answers.emplace_back("position", Placement(positionCode, position, workspace.LengthUnit()));
  const HRESULT absoluteCode = VeltraneNavigator::AbsolutePosition(object, absolute);
  answers.emplace_back("absolutePosition",
                       Placement(absoluteCode, absolute, workspace.LengthUnit()));

  answers.emplace_back("owner", Object(VeltraneKnowledgeware::Owner(object)));
  VeltraneNavigator::Objects kweChildren;
  const HRESULT kweChildrenCode = VeltraneKnowledgeware::DirectChildren(object, kweChildren);
  answers.emplace_back("knowledgewareChildren", List(kweChildrenCode, kweChildren));
  answers.emplace_back("literalsRoot", Object(VeltraneKnowledgeware::LiteralsRoot(object)));
  VeltraneProperties::Values values;
  const HRESULT valuesCode = VeltraneProperties::Read(object, values);
  Shown attributes{
      "", {{"code", VeltraneFormat::Code(valuesCode)}, {"values", VeltraneJson::object()}}};
  for (const auto& [name, value] : values) {
    attributes.text +=
        (attributes.text.empty() ? "" : ", ") + name + "=" + VeltraneFormat::Value(value);
    attributes.json["values"][name] = VeltraneFormat::ValueJson(value);
  }
  if (FAILED(valuesCode))
    attributes.text = "- (" + VeltraneFormat::Code(valuesCode) + ")";
  else if (attributes.text.empty())
    attributes.text = "none";
  answers.emplace_back("attributes", std::move(attributes));

  const char* const categories[] = {"propertiesAll", "propertiesExtension", "propertiesBasic"};
  for (int category = 0; category < 3; ++category) {
    VeltranePropertySheet::Properties properties;
    const HRESULT code = VeltranePropertySheet::Values(object, category, properties);
    answers.emplace_back(categories[category], Sheet(code, properties));
  }
  std::string identifiers;
  const HRESULT identifiersCode = VeltranePropertySheet::IdentifierSet(object, identifiers);
  answers.emplace_back(
      "identifierSet",
      Shown{SUCCEEDED(identifiersCode) ? VeltraneJson(identifiers).dump()
                                       : "- (" + VeltraneFormat::Code(identifiersCode) + ")",
            {{"code", VeltraneFormat::Code(identifiersCode)}}});
  if (SUCCEEDED(identifiersCode)) answers.back().second.json["text"] = identifiers;
  answers.emplace_back("ccpContainer", Object(VeltranePropertySheet::Container(object)));

  const KORPSObject* psObject = KORPSObject::Of(object);
  const std::string type = psObject ? psObject->TypeName().Text() : "?";
  if (json) {
    VeltraneJson answer = {{"id", id},
                           {"name", VeltraneFormat::Name(object)},
                           {"type", type},
                           {"lengthUnit", VeltraneFormat::LengthUnitJson(workspace.LengthUnit())}};
    for (auto& [key, shown] : answers) answer[key] = std::move(shown.json);
    out << answer.dump(2) << "\n";
    return;
  }
  out << VeltraneFormat::Label(object) << "\n";
  VeltraneTable table({"  type", type});
  for (const auto& [key, shown] : answers) table.Add({"  " + key, shown.text});
  table.Print(out);
}
