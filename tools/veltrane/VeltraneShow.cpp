// show: every answer that the adapters give about one object. An answer that fails is
// shown with its result code, since what an adapter refuses is part of what it says.
// An instance's occurrence paths are written as the walk of the reference graph finds
// them, in text and in JSON, so that memory follows the depth of the structure and not
// the number of its occurrences. The answers about many objects (for view) share one
// graph and count occurrences without listing them, so that each costs what one object
// costs, not what the graph does.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "KORPSObject.h"
#include "VeltraneCommands.h"
#include "VeltraneFormat.h"
#include "VeltraneJsonObject.h"
#include "VeltraneJsonStream.h"
#include "VeltraneKnowledgeware.h"
#include "VeltraneNavigator.h"
#include "VeltraneOccurrence.h"
#include "VeltraneProductGraph.h"
#include "VeltraneProperties.h"
#include "VeltranePropertySheet.h"
#include "VeltraneTable.h"
#include "VeltraneWorkspace.h"

namespace {

// A walk that hands each occurrence path that it finds to found, in order.
using Found = std::function<void(const VeltraneProductGraph::Path&)>;
using Walk = std::function<void(const Found& found)>;

// One answer, as a text cell (and lines of detail below it) and as JSON.
struct Shown {
  Shown() = default;
  Shown(std::string text_, VeltraneJson json_) : text(std::move(text_)), json(std::move(json_)) {}
  std::string text;
  VeltraneJson json;
  std::vector<std::string> lines;
  // Occurrence paths written after lines (and after json's members, as "paths") as walk
  // hands them out, each with its absolute placement: in text in rows whose paths are
  // padded to width. Unset when there are none to write.
  Walk walk;
  std::size_t width = 0;
};

// The text of an answer that failed: "- (E_FAIL)".
std::string Refusal(HRESULT code) { return "- (" + VeltraneFormat::Code(code) + ")"; }

Shown Object(const VeltraneAnswer& answer) {
  VeltraneJson json = {{"code", VeltraneFormat::Code(answer.code)}};
  if (answer.object) json["id"] = VeltraneFormat::Id(answer.object);
  std::string text =
      SUCCEEDED(answer.code) ? VeltraneFormat::Label(answer.object) : Refusal(answer.code);
  return {text, json};
}

// An unknown answer becomes JSON null and not false, so a reader can tell "no answer" from "no".
Shown Boolean(const VeltraneBoolean& answer) {
  if (!answer.known) return {"- (no KORIPrdObject)", nullptr};
  return {answer.value ? "yes" : "no", answer.value};
}

Shown List(HRESULT code, const VeltraneNavigator::Objects& objects) {
  VeltraneJson ids = VeltraneJson::array();
  std::string text;
  for (const KORBaseUnknown_var& object : objects) {
    ids.push_back(VeltraneFormat::Id(object));
    text += (text.empty() ? "" : ", ") + VeltraneFormat::Text(VeltraneFormat::Id(object));
  }
  if (FAILED(code))
    text = Refusal(code);
  else if (text.empty())
    text = "none";
  return {text, {{"code", VeltraneFormat::Code(code)}, {"ids", ids}}};
}

Shown Placement(HRESULT code, const KORMathTransformation& placement, const PSLengthUnit& unit) {
  if (FAILED(code)) return {Refusal(code), {{"code", VeltraneFormat::Code(code)}}};
  return {VeltraneFormat::Placement(placement, unit),
          {{"code", VeltraneFormat::Code(code)},
           {"placement", VeltraneFormat::PlacementJson(placement)}}};
}

// One category of the property sheet: each description (name, type, flags) with its
// value as GetValue reads it, a missing one marked with GetValue's code; and what
// GetListValues, which ends at the first attribute without a value, makes of it.
Shown Sheet(KORBaseUnknown* object, int category) {
  VeltranePropertySheet::Descriptions descriptions;
  const HRESULT code = VeltranePropertySheet::Describe(object, category, descriptions);
  VeltranePropertySheet::Properties valuations;
  const HRESULT valuesCode = VeltranePropertySheet::Values(object, category, valuations);
  Shown shown;
  // "code" and "properties" are GetListValues' answer, as they always were; "infosCode"
  // and "attributes" the descriptions, each with its value through GetValue.
  VeltraneJson listed = VeltraneJson::array();
  for (const auto& property : valuations) {
    VeltraneJson entry = {{"name", property.name}, {"writable", property.writable}};
    entry["value"] = property.valued ? VeltraneFormat::ValueJson(property.value) : VeltraneJson();
    listed.push_back(std::move(entry));
  }
  shown.json = {{"code", VeltraneFormat::Code(valuesCode)},
                {"properties", std::move(listed)},
                {"infosCode", VeltraneFormat::Code(code)}};
  VeltraneJson list = VeltraneJson::array();
  VeltraneTable rows({});
  for (const auto& d : descriptions) {
    std::string flags = d.mandatory ? "mandatory " : "";
    if (d.extension) flags += "extension ";
    flags += d.writable ? "writable" : "read-only";
    if (d.flagged) flags += " flagged";
    rows.Add({"    " + VeltraneFormat::Text(d.name),
              d.type.empty() ? "-" : VeltraneFormat::Text(d.type), flags,
              d.valued
                  ? VeltraneFormat::Value(d.value)
                  : "(no value: GetValue answered " + VeltraneFormat::Code(d.valueCode) + ")"});
    VeltraneJson entry = {{"name", d.name},
                          {"type", d.type},
                          {"mandatory", d.mandatory},
                          {"extension", d.extension},
                          {"writable", d.writable},
                          {"flagged", d.flagged},
                          {"valueCode", VeltraneFormat::Code(d.valueCode)}};
    entry["value"] = d.valued ? VeltraneFormat::ValueJson(d.value) : VeltraneJson();
    list.push_back(std::move(entry));
  }
  shown.json["attributes"] = std::move(list);
  const std::string valued = "GetListValues " + VeltraneFormat::Code(valuesCode) + " with " +
                             std::to_string(valuations.size()) +
                             (valuations.size() == 1 ? " value" : " values");
  if (FAILED(code)) {
    shown.text = Refusal(code);
    if (!descriptions.empty()) shown.text += ", " + valued;
  } else {
    shown.text = std::to_string(descriptions.size()) +
                 (descriptions.size() == 1 ? " attribute" : " attributes") + "; " + valued;
  }
  std::vector<std::string> lines = rows.Lines();
  lines.erase(lines.begin());  // the empty header
  shown.lines = std::move(lines);
  return shown;
}

// A count of occurrences.
Shown Count(std::uint64_t count) {
  Shown shown(VeltraneFormat::Count(count), {{"count", count}});
  if (VeltraneFormat::Saturated(count)) shown.json["countSaturated"] = true;
  return shown;
}

// How many occurrences a reference has below the root.
Shown ReferenceOccurrences(const VeltraneProductGraph& graph, const std::string& id) {
  std::uint64_t count = 0;
  for (const auto& node : graph.Nodes())
    if (node.id == id) count = node.occurrences;
  return Count(count);
}

// The occurrences below the root of each reference and of each instance, counted once
// on the graph for the answers about many objects: an instance has as many as the
// reference it lies directly under.
struct Counts {
  explicit Counts(const VeltraneProductGraph& graph) {
    for (const auto& node : graph.Nodes()) {
      references[node.id] = node.occurrences;
      for (const auto& child : node.children) instances[child.id] = node.occurrences;
    }
  }
  static std::uint64_t Of(const std::unordered_map<std::string, std::uint64_t>& counts,
                          const std::string& id) {
    const auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
  }
  std::unordered_map<std::string, std::uint64_t> references;
  std::unordered_map<std::string, std::uint64_t> instances;
};

// What the answers share: the reference graph below the root, and for the answers about
// many objects its counts, whose occurrence paths are then never listed.
struct Context {
  std::shared_ptr<const VeltraneProductGraph> graph;
  std::optional<Counts> counts;
};

// What the rows of the occurrences that matches finds take: a row each, its indentation,
// the path, two blanks and the placement at its shortest.
VeltraneProductGraph::Extent Rows(const VeltraneProductGraph& graph,
                                  const VeltraneProductGraph::Matches& matches,
                                  const PSLengthUnit& unit) {
  const std::string row =
      std::string(6, ' ') + VeltraneFormat::Placement(KORMathTransformation(), unit) + "\n";
  VeltraneProductGraph::Measure measure;
  measure.step = [](const VeltraneProductGraph::Child& child) -> std::uint64_t {
    return VeltraneOccurrence::StepBytes(child.id);
  };
  measure.line = [&](const VeltraneProductGraph::Child& child) -> VeltraneProductGraph::Extent {
    if (!matches(child)) return {};
    return {1, row.size() + measure.step(child) - 1};
  };
  return graph.Written(measure);
}

// The width of the longest path that matches finds (its steps and the '/' between them),
// with every instance on such a path asked for its position once, so that one that
// refuses it stops the command before the answer starts.
std::size_t Width(const VeltraneProductGraph& graph, const VeltraneProductGraph::Matches& matches) {
  const std::uint64_t longest =
      graph.Longest(matches, [](const VeltraneProductGraph::Child& child) -> std::uint64_t {
        (void)VeltraneOccurrence::Absolute(VeltraneProductGraph::Path{&child});
        return VeltraneOccurrence::StepBytes(child.id);
      });
  return longest == 0 ? 0 : static_cast<std::size_t>(longest - 1);
}

// The occurrences of an instance below the root, each with its absolute placement; of a
// reference, how many. Listed up to the bounds of occurrences and of bytes unless all:
// the rows of the paths at their shortest (placements too), measured on the graph. Left
// out past them, which JSON tells by "listed": false and the bytes measured, and left
// out of the answers about many objects, told by "listed": false alone.
Shown Occurrences(const VeltraneWorkspace& workspace, const Context& context,
                  KORBaseUnknown* object, bool all, std::uint64_t byteBound) {
  const std::shared_ptr<const VeltraneProductGraph>& graph = context.graph;
  const std::string id = VeltraneFormat::Id(object);
  const KORPSObject* psObject = KORPSObject::Of(object);
  const bool reference = psObject && psObject->Kind() == KORPSKind::Reference;
  if (context.counts) {
    Shown shown =
        Count(Counts::Of(reference ? context.counts->references : context.counts->instances, id));
    if (!reference) shown.json["listed"] = false;
    return shown;
  }
  if (reference) return ReferenceOccurrences(*graph, id);
  const VeltraneProductGraph::Matches matches = [id](const VeltraneProductGraph::Child& child) {
    return child.id == id;
  };
  const VeltraneProductGraph::Extent written = Rows(*graph, matches, workspace.LengthUnit());
  const std::uint64_t count = written.lines;
  Shown shown = Count(count);
  const bool tooMany = count > kVeltraneOccurrenceBound;
  if ((tooMany || written.bytes > byteBound) && !all) {
    if (tooMany)
      shown.text +=
          " (more than " + std::to_string(kVeltraneOccurrenceBound) + ": --all lists them)";
    else
      shown.text += " (their paths would take at least " + VeltraneFormat::Bytes(written.bytes) +
                    ", more than " + VeltraneFormat::Bytes(byteBound, false) +
                    ": --all lists them)";
    shown.json["listed"] = false;
    shown.json["bytes"] = written.bytes;
    return shown;
  }
  shown.walk = [graph, matches](const Found& found) {
    graph->FindMatches(matches, [&found](const VeltraneProductGraph::Path& path) {
      found(path);
      return true;
    });
  };
  shown.width = Width(*graph, matches);
  return shown;
}

// The rows of shown's occurrence paths, as a table of path and placement prints them.
void WriteRows(const Shown& shown, const PSLengthUnit& unit, std::ostream& out) {
  shown.walk([&](const VeltraneProductGraph::Path& path) {
    const std::string text = VeltraneOccurrence::Text(path);
    out << "    " << text << std::string(shown.width - text.size() + 2, ' ')
        << VeltraneFormat::Placement(VeltraneOccurrence::Absolute(path), unit) << "\n";
  });
}

// shown's JSON as the member of an answer dumped with two-space indentation, its
// occurrence paths last, as "paths".
void WriteMember(const Shown& shown, std::ostream& out) {
  if (!shown.walk) {
    out << VeltraneJsonStream::Dump(shown.json, 2);
    return;
  }
  out << "{\n";
  for (auto it = shown.json.begin(); it != shown.json.end(); ++it)
    out << "    " << VeltraneJson(it.key()).dump() << ": "
        << VeltraneJsonStream::Dump(it.value(), 4) << ",\n";
  out << "    \"paths\": [";
  bool empty = true;
  shown.walk([&](const VeltraneProductGraph::Path& path) {
    VeltraneJson ids = VeltraneJson::array();
    for (const VeltraneProductGraph::Child* child : path) ids.push_back(child->id);
    const VeltraneJson item = {
        {"path", std::move(ids)},
        {"absolute", VeltraneFormat::PlacementJson(VeltraneOccurrence::Absolute(path))}};
    out << (empty ? "\n      " : ",\n      ") << VeltraneJsonStream::Dump(item, 6);
    empty = false;
  });
  out << (empty ? "]" : "\n    ]") << "\n  }";
}

using Answers = std::vector<std::pair<std::string, Shown>>;

// How many products lie directly under object.
Shown Children(KORBaseUnknown* object) {
  int count = 0;
  const HRESULT code = VeltraneNavigator::ChildCount(object, count);
  Shown shown(SUCCEEDED(code) ? std::to_string(count) : Refusal(code),
              {{"code", VeltraneFormat::Code(code)}});
  if (SUCCEEDED(code)) shown.json["count"] = count;
  return shown;
}

// The object's attributes, as the knowledgeware instance lists them.
Shown Attributes(KORBaseUnknown* object) {
  VeltraneProperties::Values values;
  const HRESULT code = VeltraneProperties::Read(object, values);
  Shown shown("", {{"code", VeltraneFormat::Code(code)}, {"values", VeltraneJson::object()}});
  VeltraneJsonObject members(values.size());
  for (const auto& [name, value] : values) {
    shown.text += (shown.text.empty() ? "" : ", ") + VeltraneFormat::Text(name) + "=" +
                  VeltraneFormat::Value(value);
    members.Set(name, VeltraneFormat::ValueJson(value));
  }
  shown.json["values"] = members.Take();
  if (FAILED(code))
    shown.text = Refusal(code);
  else if (shown.text.empty())
    shown.text = "none";
  return shown;
}

Shown IdentifierSet(KORBaseUnknown* object) {
  std::string identifiers;
  const HRESULT code = VeltranePropertySheet::IdentifierSet(object, identifiers);
  Shown shown(
      SUCCEEDED(code) ? VeltraneFormat::Value(KORPSValue::OfString(identifiers)) : Refusal(code),
      {{"code", VeltraneFormat::Code(code)}});
  if (SUCCEEDED(code)) shown.json["text"] = identifiers;
  return shown;
}

// What the navigation adapters answer, with an instance's or a reference's occurrences.
void AddNavigation(Answers& answers, const VeltraneWorkspace& workspace, const Context& context,
                   KORBaseUnknown* object, bool all, std::uint64_t byteBound) {
  answers.emplace_back("father", Object(VeltraneNavigator::Father(object)));
  answers.emplace_back("reference", Object(VeltraneNavigator::Reference(object)));
  answers.emplace_back("root", Object(VeltraneNavigator::Root(object)));
  answers.emplace_back("isReference", Boolean(VeltraneNavigator::IsReference(object)));
  answers.emplace_back("isRoot", Boolean(VeltraneNavigator::IsRoot(object)));
  VeltraneNavigator::Objects instances;
  const HRESULT instancesCode = VeltraneNavigator::Instances(object, instances);
  answers.emplace_back("instances", List(instancesCode, instances));
  answers.emplace_back("children", Children(object));
  KORMathTransformation position, absolute;
  const HRESULT positionCode = VeltraneNavigator::Position(object, position);
  answers.emplace_back("position", Placement(positionCode, position, workspace.LengthUnit()));
  const HRESULT absoluteCode = VeltraneNavigator::AbsolutePosition(object, absolute);
  answers.emplace_back("absolutePosition",
                       Placement(absoluteCode, absolute, workspace.LengthUnit()));
  const KORPSObject* psObject = KORPSObject::Of(object);
  if (psObject &&
      (psObject->Kind() == KORPSKind::Instance || psObject->Kind() == KORPSKind::Reference))
    answers.emplace_back("occurrences", Occurrences(workspace, context, object, all, byteBound));
}

// What the knowledgeware adapters answer, and the attributes.
void AddKnowledgeware(Answers& answers, KORBaseUnknown* object) {
  answers.emplace_back("owner", Object(VeltraneKnowledgeware::Owner(object)));
  VeltraneNavigator::Objects children;
  const HRESULT childrenCode = VeltraneKnowledgeware::DirectChildren(object, children);
  answers.emplace_back("knowledgewareChildren", List(childrenCode, children));
  answers.emplace_back("literalsRoot", Object(VeltraneKnowledgeware::LiteralsRoot(object)));
  answers.emplace_back("attributes", Attributes(object));
}

// What the property adapters answer: the sheet by category, the identifier set, the
// cut-copy-paste container.
void AddProperties(Answers& answers, KORBaseUnknown* object) {
  const char* const categories[] = {"propertiesAll", "propertiesExtension", "propertiesBasic"};
  for (int category = 0; category < 3; ++category)
    answers.emplace_back(categories[category], Sheet(object, category));
  answers.emplace_back("identifierSet", IdentifierSet(object));
  answers.emplace_back("ccpContainer", Object(VeltranePropertySheet::Container(object)));
}

// The answers as one object dumped with two-space indentation, member by member.
void WriteJson(const VeltraneWorkspace& workspace, const std::string& id, KORBaseUnknown* object,
               const std::string& type, const Answers& answers, std::ostream& out) {
  const VeltraneJson head = {
      {"id", id},
      {"name", VeltraneFormat::Name(object)},
      {"type", type},
      {"lengthUnit", VeltraneFormat::LengthUnitJson(workspace.LengthUnit())}};
  out << "{";
  const char* between = "\n";
  for (auto it = head.begin(); it != head.end(); ++it) {
    out << between << "  " << VeltraneJson(it.key()).dump() << ": "
        << VeltraneJsonStream::Dump(it.value(), 2);
    between = ",\n";
  }
  for (const auto& [key, shown] : answers) {
    out << between << "  " << VeltraneJson(key).dump() << ": ";
    WriteMember(shown, out);
  }
  out << "\n}\n";
}

// The answers as a table of name and text, with the lines of detail and the occurrence
// rows below the answer they belong to.
void WriteText(const VeltraneWorkspace& workspace, KORBaseUnknown* object, const std::string& type,
               const Answers& answers, std::ostream& out) {
  out << VeltraneFormat::Label(object) << "\n";
  VeltraneTable table({"  type", VeltraneFormat::Text(type)});
  // The occurrence rows, written as they are found, follow the first at lines of the
  // table (its header, then each answer's line and lines up to theirs).
  const Shown* rows = nullptr;
  std::size_t at = 1;
  for (const auto& [key, shown] : answers) {
    table.Add({"  " + key, shown.text});
    for (const std::string& line : shown.lines) table.AddLine(line);
    if (rows) continue;
    at += 1 + shown.lines.size();
    if (shown.walk) rows = &shown;
  }
  const std::vector<std::string> lines = table.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out << lines[i] << "\n";
    if (rows && i + 1 == at) WriteRows(*rows, workspace.LengthUnit(), out);
  }
}

// Every answer about the object of id, written to out.
void Answer(const VeltraneWorkspace& workspace, const Context& context, const std::string& id,
            bool all, bool json, std::ostream& out, std::uint64_t byteBound) {
  KORBaseUnknown* object = workspace.Find(id);
  Answers answers;
  AddNavigation(answers, workspace, context, object, all, byteBound);
  AddKnowledgeware(answers, object);
  AddProperties(answers, object);
  const KORPSObject* psObject = KORPSObject::Of(object);
  const std::string type = psObject ? psObject->TypeName().Text() : "?";
  if (json)
    WriteJson(workspace, id, object, type, answers, out);
  else
    WriteText(workspace, object, type, answers, out);
}

}  // namespace

void VeltraneShow(const VeltraneWorkspace& workspace, const std::string& id, bool all, bool json,
                  std::ostream& out, std::uint64_t byteBound) {
  Context context;
  context.graph = std::make_shared<const VeltraneProductGraph>(workspace.Root());
  Answer(workspace, context, id, all, json, out, byteBound);
}

void VeltraneShowEach(const VeltraneWorkspace& workspace, const std::vector<std::string>& ids,
                      const std::function<void(const std::string& json)>& answer) {
  Context context;
  context.graph = std::make_shared<const VeltraneProductGraph>(workspace.Root());
  context.counts.emplace(*context.graph);
  std::ostringstream out;
  for (const std::string& id : ids) {
    out.str(std::string());
    Answer(workspace, context, id, false, true, out, 0);
    answer(out.str());
  }
}
