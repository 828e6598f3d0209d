// check: the host's questions put to the loaded modules' adapters, with no test code to
// write. For each type that the loaded modules declare it builds a small structure of
// those types (or it takes the structure given with -f), and for every interface that the
// modules install on an object's type it asks, as the host would:
//   - whether the adapter serves the kind of the type it is installed on (the instance
//     adapter of KORIPrdObject on a reference type answers IsReference 0 and IsRoot 0);
//   - for KORIPrdObject, the father and the reference of an instance, and the base-type
//     name that the client core must know (a wrong GetBaseTypeName makes GetFatherProduct
//     answer E_INVALIDARG: the check names the type it asked for);
//   - for KORIParmPublisher, the children that the knowledgeware visit hands over;
//   - for KORIPLMNavEntityPosition, the positions composed along every occurrence path
//     against the placements of the structure;
//   - each operation of the interface under the test kit's fault sweep (the host error
//     passes through, every reference count comes back), and the query rules of each
//     object.
// One line per finding naming the type, the object, the interface, the operation and what
// was wrong, then a summary; or one JSON document.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "KORComponent.h"
#include "KORGlobalFunctions.h"
#include "KORHostError.h"
#include "KORHostFaults.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIParmPublisher.h"
#include "KORIPrdObject.h"
#include "KORIPsiPLMProperties.h"
#include "KORITypeDictionary.h"
#include "KORPSSession.h"
#include "KORRecordingVisitor.h"
#include "KORTestKit.h"
#include "PLMPSIAttrInfos.h"
#include "PSSessionBuilder.h"
#include "PSText.h"
#include "VeltraneCommands.h"
#include "VeltraneFormat.h"
#include "VeltraneProbes.h"
#include "VeltraneWorkspace.h"

namespace {

// The most occurrence paths along which positions are composed, per structure.
constexpr std::size_t kMostPaths = 10000;

struct Finding {
  std::string type;
  std::string object;
  std::string onInterface;  // the interface's name, or empty
  std::string operation;
  std::string problem;
  std::size_t alsoOn = 0;  // other objects of the type with a finding of the same operation
};

// The findings, one per type, interface and operation: the first one met, and how many
// other objects of the type (by id) had one too.
class Findings {
 public:
  void Add(const KORPSObject& object, const std::string& onInterface, const std::string& operation,
           std::string problem) {
    const std::string type = object.TypeName().Text();
    const std::string key = type + '\n' + onInterface + '\n' + operation;
    auto [at, added] = _byKey.emplace(key, Entry{_all.size(), {}});
    at->second.objects.insert(object.Id());
    if (added) {
      // The test kit ends each change of a count with "; ".
      while (!problem.empty() && (problem.back() == ' ' || problem.back() == ';'))
        problem.pop_back();
      _all.push_back({type, object.Id(), onInterface, operation, problem});
    }
    _all[at->second.index].alsoOn = at->second.objects.size() - 1;
  }
  const std::vector<Finding>& All() const noexcept { return _all; }

 private:
  struct Entry {
    std::size_t index;
    std::set<std::string> objects;
  };
  std::vector<Finding> _all;
  std::map<std::string, Entry> _byKey;
};

// What the check went through, for the summary.
struct Tally {
  std::set<std::string> types;
  std::set<std::string> interfaces;
  std::size_t objects = 0;
  std::size_t operations = 0;
  std::vector<std::string> notChecked;  // types that no structure could hold, and why
};

// The one-byte answers of KORIPrdObject that tell which adapter answers: IsReference and
// IsRoot, as the adapter of each kind gives them.
struct Signature {
  bool reference;
  bool root;
};

// What the check knows of each kind of object: its bit among the kinds that an adapter
// serves, its name in messages, the adapters of KORIPrdObject and KORIParmPublisher that
// serve it, and the signature of the first.
struct KindFacts {
  unsigned bit;
  const char* name;
  const char* objectAdapter;
  const char* knowledgewareAdaptor;
  Signature signature;
};

const KindFacts& FactsOf(KORPSKind kind) {
  static_assert(static_cast<int>(KORPSKind::Reference) == 0 &&
                    static_cast<int>(KORPSKind::Instance) == 1 &&
                    static_cast<int>(KORPSKind::RepReference) == 2 &&
                    static_cast<int>(KORPSKind::RepInstance) == 3,
                "the table follows the kinds' order");
  static const KindFacts kFacts[] = {
      {kVeltraneReference,
       "a reference",
       "KORPhyPrdObjectAdaptForRef",
       "KOREPrdKweInstanceAdaptorForRef",
       {true, true}},
      {kVeltraneInstance,
       "an instance",
       "KORPhyPrdObjectAdaptForInst",
       "KOREPrdKweInstanceAdaptorForInst",
       {false, false}},
      {kVeltraneRepReference,
       "a representation reference",
       "KORPhyPrdObjectAdaptForRepRef",
       "KOREPrdKweInstanceAdaptorForRepRef",
       {false, true}},
      {kVeltraneRepInstance,
       "a representation instance",
       "KORPhyPrdObjectAdaptForRepInst",
       "KOREPrdKweInstanceAdaptorForRepInst",
       {false, false}},
  };
  return kFacts[static_cast<int>(kind)];
}

const char* KindName(KORPSKind kind) { return FactsOf(kind).name; }

std::string KindsServed(unsigned kinds) {
  std::string served;
  const std::pair<unsigned, const char*> names[] = {
      {kVeltraneReference, "references"},
      {kVeltraneInstance, "instances"},
      {kVeltraneRepReference, "representation references"},
      {kVeltraneRepInstance, "representation instances"}};
  for (const auto& [bit, name] : names)
    if (kinds & bit) served += (served.empty() ? "" : " and ") + std::string(name);
  return served;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
  return joined;
}

std::string Chain(const std::string& type) {
  const KORListVal<KORString> chain = KORExtensionDictionary::TypeChain(type.c_str());
  std::vector<std::string> names;
  for (int i = 1; i <= chain.Size(); ++i) names.push_back(chain[i].Text());
  return Joined(names);
}

// The interfaces that the modules install on type or on a type between it and the host's
// base type of its kind: those whose extension is not the base type's.
std::vector<IID> ModuleInterfaces(const std::string& type, KORPSKind kind) {
  const char* base = KORPSSession::BaseTypeOf(kind);
  std::vector<IID> interfaces;
  const KORListVal<IID> all = KORExtensionDictionary::InterfacesOf(type.c_str());
  for (int i = 1; i <= all.Size(); ++i)
    if (KORExtensionDictionary::Find(type.c_str(), all[i]) !=
        KORExtensionDictionary::Find(base, all[i]))
      interfaces.push_back(all[i]);
  return interfaces;
}

// Runs one question, and tells what came out of it other than an answer as a finding:
// false when something did.
bool Asked(Findings& findings, const KORPSObject& object, const char* onInterface,
           const std::string& operation, const std::function<void()>& ask) {
  std::string escaped;
  try {
    ask();
    return true;
  } catch (const KORHostError& e) {
    escaped = std::string("raised the host error, unasked: ") + e.what();
  } catch (const std::exception& e) {
    escaped = std::string("threw an exception: ") + e.what();
  } catch (...) {
    escaped = "threw an exception that is no std::exception";
  }
  findings.Add(object, onInterface, operation, escaped);
  return false;
}

// --- The structure that the check asks ------------------------------------------------

// One structure, and what the questions need of it: its root, its objects, and a visitor
// and a knowledgeware type to hand over.
class Structure {
 public:
  explicit Structure(KORPSSession& session, KORPSObject* root)
      : _session(session), _root(root), _visitor(KORAttach, new KORTestKit::RecordingVisitor) {
    const KORITypeDictionary_var dictionary = KORGlobalFunctions::GetTypeDictionary();
    if (!!dictionary) dictionary->FindTypeByNames("Positioned3DObject", "Standard", _type);
  }
  KORPSSession& Session() const noexcept { return _session; }
  KORPSObject* Root() const noexcept { return _root; }

  // The subject of the questions put to object.
  VeltraneProbeSubject SubjectOf(KORPSObject* object, Findings& findings) const {
    VeltraneProbeSubject s;
    s.object = object;
    s.root = _root;
    s.father = object->Father();
    s.reference = object->Instantiated() ? object->Instantiated() : object;
    const KORPSObject* reference = KORPSObject::Of(s.reference);
    for (KORPSObject* c = reference ? reference->FirstChild() : nullptr; c && !s.child;
         c = c->NextSibling())
      if (c->Kind() == KORPSKind::Instance) s.child = c;
    if (s.child) s.childName = KORString(KORPSObject::Of(s.child)->Name());
    s.visitor = _visitor.Get();
    s.type = _type.Get();
    ReadAttribute(object, s, findings);
    return s;
  }

 private:
  // An attribute that the object's property sheet describes, and its value, for the
  // sheet's GetValue and SetValue.
  void ReadAttribute(KORPSObject* object, VeltraneProbeSubject& s, Findings& findings) const {
    const KORIPsiPLMProperties_var sheet(static_cast<KORBaseUnknown*>(object));
    if (!sheet) return;
    Asked(findings, *object, "KORIPsiPLMProperties", "GetListAttrInfos all", [&] {
      KORListValPLMPSIAttrInfos infos;
      if (FAILED(sheet->GetListAttrInfos(infos, KORIPsiPLMProperties::AllAttributes)) ||
          infos.Size() == 0)
        return;
      s.attribute = KORString(infos[1].GetName().Text());
      KORIValue* value = nullptr;
      sheet->GetValue(s.attribute, nullptr, value);
      if (value) {
        _values.emplace_back(KORAttach, value);
        s.value = value;
      }
    });
  }

  KORPSSession& _session;
  KORPSObject* _root;
  KORHeldRef<KORTestKit::RecordingVisitor> _visitor;
  KORIType_var _type;
  mutable std::vector<KORIValue_var> _values;  // the values read, held while the check runs
};

// --- The questions --------------------------------------------------------------------

// The adapters of KORIPrdObject that answer as signature says.
const char* AdaptersAnswering(Signature signature) {
  if (signature.reference && signature.root) return "the adapter of references does";
  if (!signature.reference && signature.root)
    return "the adapter of representation references does";
  if (!signature.reference && !signature.root)
    return "the adapter of instances or of representation instances does";
  return "none of the library's adapters does";
}

// Whether the adapter answers IsReference and IsRoot as the adapter of the object's kind;
// a finding when it does not.
bool CheckSignature(Findings& findings, KORPSObject& object, KORIPrdObject& prd) {
  const Signature wanted = FactsOf(object.Kind()).signature;
  Signature got{};
  bool answered = Asked(findings, object, "KORIPrdObject", "IsReference",
                        [&] { got.reference = prd.IsReference() != 0; });
  answered = answered && Asked(findings, object, "KORIPrdObject", "IsRoot",
                               [&] { got.root = prd.IsRoot() != 0; });
  if (!answered) return false;
  if (got.reference == wanted.reference && got.root == wanted.root) return true;
  findings.Add(object, "KORIPrdObject",
               got.reference != wanted.reference ? "IsReference" : "IsRoot",
               std::string("answers IsReference ") + (got.reference ? "1" : "0") + " and IsRoot " +
                   (got.root ? "1" : "0") + " on " + KindName(object.Kind()) + ", as " +
                   AdaptersAnswering(got) + "; " + KindName(object.Kind()) + " answers " +
                   (wanted.reference ? "1" : "0") + " and " + (wanted.root ? "1" : "0") +
                   ": install " + FactsOf(object.Kind()).objectAdapter +
                   " (or a class derived from it) on " + object.TypeName().Text());
  return false;
}

// Why the client core found no base entity of object, from the base types that it was
// asked for in vain (KORHostFaults::MissedBaseTypes, one per line): the adapter's
// GetBaseTypeName names a type that object's type does not descend from.
std::string WrongBaseType(const KORPSObject& object, const std::string& missed) {
  const std::string type = object.TypeName().Text();
  const std::string asked = missed.substr(0, missed.find('\n'));
  return ": the adapter's GetBaseTypeName names " + PSText::Quoted(asked) + ", of which " +
         PSText::Quoted(type) + " is no kind (its types: " + Chain(type) +
         "), so the client core finds no base entity; GetBaseTypeName must answer " +
         PSText::Quoted(KORPSSession::BaseTypeOf(object.Kind()));
}

// Asks yield for the object that it hands back, and says what is wrong when it is not
// expected: a failure (with the base type that the client core was asked for in vain, when
// it was), or another object.
void CheckYield(Findings& findings, KORPSObject& object, const char* operation,
                HRESULT (KORIPrdObject::*yield)(KORBaseUnknown*&, const IID&), KORIPrdObject& prd,
                KORBaseUnknown* expected) {
  HRESULT code = S_OK;
  KORHeldRef<KORBaseUnknown> out;
  std::string missed;
  if (!Asked(findings, object, "KORIPrdObject", operation, [&] {
        KORTestKit::HostTrace trace;
        code = (prd.*yield)(out.Out(), IID_KORIPrdObject);
        missed = KORHostFaults::MissedBaseTypes();
      }))
    return;
  const std::string type = object.TypeName().Text();
  const std::string wanted = VeltraneFormat::Id(expected);
  if (FAILED(code)) {
    std::string problem = "answers " + VeltraneFormat::Code(code) + " where " +
                          KindName(object.Kind()) + " has one (" + PSText::Quoted(wanted) + ")";
    if (!missed.empty()) problem += WrongBaseType(object, missed);
    findings.Add(object, "KORIPrdObject", operation, problem);
    return;
  }
  const KORBaseUnknown* got = out.Get() ? out.Get()->BaseObjectNoCall() : nullptr;
  if (got != expected)
    findings.Add(object, "KORIPrdObject", operation,
                 "answers " +
                     (got ? PSText::Quoted(VeltraneFormat::Id(got)) : std::string("none")) +
                     ", not " + PSText::Quoted(wanted));
}

// KORIPrdObject: the kind that the adapter serves, then what it navigates to.
void CheckNavigation(Findings& findings, KORPSObject& object) {
  const KORIPrdObject_var prd(static_cast<KORBaseUnknown*>(&object));
  if (!prd || !CheckSignature(findings, object, *prd.Get())) return;
  switch (object.Kind()) {
    case KORPSKind::Reference:
      CheckYield(findings, object, "GetReferenceObject", &KORIPrdObject::GetReferenceObject,
                 *prd.Get(), &object);
      break;
    case KORPSKind::Instance:
    case KORPSKind::RepInstance:
      CheckYield(findings, object, "GetFatherProduct", &KORIPrdObject::GetFatherProduct, *prd.Get(),
                 object.Father());
      CheckYield(findings, object, "GetReferenceObject", &KORIPrdObject::GetReferenceObject,
                 *prd.Get(), object.Instantiated());
      break;
    case KORPSKind::RepReference:
      break;
  }
}

// What the knowledgeware visit of an object hands over, by the adaptor of its kind: a
// reference's instances and representation instances, an instance's reference, a
// representation instance's representation reference; a representation reference's
// providers only.
std::vector<std::string> VisitedBy(const KORPSObject& object) {
  std::vector<std::string> ids;
  if (object.Kind() == KORPSKind::Reference)
    for (const KORPSObject* c = object.FirstChild(); c; c = c->NextSibling())
      ids.push_back(c->Id());
  else if (object.Instantiated())
    ids.push_back(object.Instantiated()->Id());
  std::sort(ids.begin(), ids.end());
  return ids;
}

// KORIParmPublisher: the objects of the structure that one level of the visit hands over.
void CheckVisit(Findings& findings, const Structure& structure, KORPSObject& object) {
  const KORIParmPublisher_var publisher(static_cast<KORBaseUnknown*>(&object));
  if (!publisher) return;
  KORHeldRef<KORTestKit::RecordingVisitor> visitor(KORAttach, new KORTestKit::RecordingVisitor);
  std::string missed;
  if (!Asked(findings, object, "KORIParmPublisher", "VisitChildren", [&] {
        KORTestKit::HostTrace trace;
        publisher->VisitChildren(visitor.Get(), 0);
        missed = KORHostFaults::MissedBaseTypes();
      }))
    return;
  std::vector<std::string> visited;
  for (const std::string& label : visitor->Visited())
    if (structure.Session().Find(label)) visited.push_back(label);
  std::sort(visited.begin(), visited.end());
  const std::vector<std::string> wanted = VisitedBy(object);
  if (visited == wanted) return;
  auto listed = [](const std::vector<std::string>& ids) {
    return ids.empty() ? std::string("nothing") : "(" + Joined(ids) + ")";
  };
  // An adaptor that finds no base entity hands over nothing: the cause is then the base
  // type, not the adaptor.
  findings.Add(object, "KORIParmPublisher", "VisitChildren",
               "hands over " + listed(visited) + " of the structure, where the visit of " +
                   KindName(object.Kind()) + " hands over " + listed(wanted) +
                   (missed.empty()
                        ? ": install " + std::string(FactsOf(object.Kind()).knowledgewareAdaptor) +
                              " (or a class derived from it) on " + object.TypeName().Text()
                        : WrongBaseType(object, missed)));
}

// Every operation of the probe under the fault sweep.
void SweepOperations(Findings& findings, Tally& tally, KORPSObject& object,
                     const VeltraneProbe& probe, const VeltraneProbeSubject& subject) {
  for (const VeltraneOperation& operation : probe.operations) {
    const KORTestKit::SweepReport report = KORTestKit::FaultSweep([&] { operation.call(subject); });
    ++tally.operations;
    // An operation that answers without the host (a fixed answer) has nothing to sweep.
    for (const std::string& problem : report.problems)
      findings.Add(object, probe.name, operation.name, "under the fault sweep, " + problem);
  }
}

void CheckObject(Findings& findings, Tally& tally, const Structure& structure,
                 KORPSObject& object) {
  ++tally.objects;
  const std::string type = object.TypeName().Text();
  tally.types.insert(type);
  Asked(findings, object, "", "QueryInterface", [&] {
    for (const std::string& problem : KORTestKit::CheckQueryRules(&object))
      findings.Add(object, "", "QueryInterface", problem);
  });
  const VeltraneProbeSubject subject = structure.SubjectOf(&object, findings);
  for (const IID& iid : ModuleInterfaces(type, object.Kind())) {
    const VeltraneProbe* probe = VeltraneProbes::Of(iid);
    if (!probe) continue;  // no question known for it: the query rules cover it
    tally.interfaces.insert(probe->name);
    if (!(probe->kinds & FactsOf(object.Kind()).bit))
      findings.Add(object, probe->name, "",
                   std::string("installed on ") + KindName(object.Kind()) +
                       " type, but its adapter (" + probe->adapters + ") serves " +
                       KindsServed(probe->kinds) + " only");
    if (probe->iid == &IID_KORIPrdObject) CheckNavigation(findings, object);
    if (probe->iid == &IID_KORIParmPublisher) CheckVisit(findings, structure, object);
    SweepOperations(findings, tally, object, *probe, subject);
  }
}

// The position of one instance through its adapter; false, with a finding, when it
// gives none.
bool PositionOf(Findings& findings, KORPSObject& instance, KORMathTransformation& position) {
  const KORIPLMNavEntityPosition_var adapter(static_cast<KORBaseUnknown*>(&instance));
  HRESULT code = E_NOINTERFACE;
  if (!adapter || !Asked(findings, instance, "KORIPLMNavEntityPosition", "GetPosition",
                         [&] { code = adapter->GetPosition(position); }))
    return false;
  if (SUCCEEDED(code)) return true;
  findings.Add(instance, "KORIPLMNavEntityPosition", "GetPosition",
               "answers " + VeltraneFormat::Code(code) + " for an instance placed in its father");
  return false;
}

// The positions composed along every occurrence path from the root, against the
// placements of the structure, for the paths whose instances all carry a module's
// position adapter.
void CheckPositions(Findings& findings, const Structure& structure) {
  struct Step {
    KORPSObject* instance;
    KORMathTransformation answered;  // composed from the root down to it
    KORMathTransformation placed;
  };
  std::vector<Step> path;
  std::size_t paths = 0;
  std::function<void(KORPSObject*)> walk = [&](KORPSObject* reference) {
    for (KORPSObject* c = reference->FirstChild(); c && paths < kMostPaths; c = c->NextSibling()) {
      if (c->Kind() != KORPSKind::Instance) continue;
      const std::vector<IID> installed = ModuleInterfaces(c->TypeName().Text(), c->Kind());
      if (std::none_of(installed.begin(), installed.end(), [](const IID& iid) {
            return std::memcmp(&iid, &IID_KORIPLMNavEntityPosition, sizeof iid) == 0;
          }))
        continue;
      KORMathTransformation position;
      if (!PositionOf(findings, *c, position)) continue;
      const KORMathTransformation above =
          path.empty() ? KORMathTransformation() : path.back().answered;
      const KORMathTransformation placedAbove =
          path.empty() ? KORMathTransformation() : path.back().placed;
      path.push_back({c, above * position, placedAbove * c->Placement()});
      ++paths;
      if (!path.back().answered.IsEqual(path.back().placed, 1e-6)) {
        std::vector<std::string> ids;
        for (const Step& step : path) ids.push_back(step.instance->Id());
        std::string text;
        for (const std::string& id : ids) text += (text.empty() ? "" : "/") + id;
        findings.Add(
            *c, "KORIPLMNavEntityPosition", "GetPosition",
            "along the occurrence " + text + " the positions compose to " +
                VeltraneFormat::Placement(path.back().answered) +
                ", the placements of the structure to " +
                VeltraneFormat::Placement(path.back().placed) +
                (path.size() == 1
                     ? std::string()
                     : " (" + c->Id() + " is placed " + VeltraneFormat::Placement(c->Placement()) +
                           ", its position " + VeltraneFormat::Placement(position) + ")"));
      } else if (c->Instantiated()) {
        walk(c->Instantiated());
      }
      path.pop_back();
    }
  };
  walk(structure.Root());
}

// Where an object's kind comes among the objects that a document's session is built of
// whole: references, representation references, instances, representation instances. A
// document streamed into its session holds them in the file's order instead.
int BuildRank(KORPSKind kind) {
  switch (kind) {
    case KORPSKind::Reference:
      return 0;
    case KORPSKind::RepReference:
      return 1;
    case KORPSKind::Instance:
      return 2;
    case KORPSKind::RepInstance:
      return 3;
  }
  return 4;
}

void CheckStructure(Findings& findings, Tally& tally, const Structure& structure) {
  // The findings come in one order whichever way the session was made.
  std::vector<KORPSObject*> objects = structure.Session().Objects();
  std::stable_sort(objects.begin(), objects.end(), [](const KORPSObject* a, const KORPSObject* b) {
    return BuildRank(a->Kind()) < BuildRank(b->Kind());
  });
  for (KORPSObject* object : objects) CheckObject(findings, tally, structure, *object);
  CheckPositions(findings, structure);
}

// --- The small structures of the declared types ---------------------------------------

PSPlacement Placed(std::array<double, 9> rotation, std::array<double, 3> translation) {
  PSPlacement placement;
  placement.rotation = rotation;
  placement.translation = translation;
  return placement;
}

// The structure of the k-th types of each kind: a root reference with two instances of
// one reference, which has an instance of a leaf reference, which holds a representation:
// four occurrences, along paths of two lengths, turned and moved.
ProductStructure SmallStructure(const std::vector<std::string> (&types)[4], std::size_t k) {
  auto typeOf = [&](KORPSKind kind) {
    const std::vector<std::string>& ofKind = types[static_cast<int>(kind)];
    return ofKind[k % ofKind.size()];
  };
  ProductStructure s;
  s.root = "root";
  const std::string reference = typeOf(KORPSKind::Reference);
  for (const char* id : {"root", "a", "b"}) s.references.push_back({{id, reference, id, {}}});
  if (!types[static_cast<int>(KORPSKind::Instance)].empty()) {
    const std::string instance = typeOf(KORPSKind::Instance);
    const PSPlacement turned = Placed({0, -1, 0, 1, 0, 0, 0, 0, 1}, {10, 0, 0});
    const PSPlacement moved = Placed({1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 20, 0});
    const PSPlacement tilted = Placed({1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 0, 5});
    s.instances.push_back({{"a.1", instance, "a.1", {}}, "root", "a", turned});
    s.instances.push_back({{"a.2", instance, "a.2", {}}, "root", "a", moved});
    s.instances.push_back({{"b.1", instance, "b.1", {}}, "a", "b", tilted});
  }
  if (!types[static_cast<int>(KORPSKind::RepReference)].empty()) {
    s.repReferences.push_back({{"shape", typeOf(KORPSKind::RepReference), "shape", {}}, ""});
    if (!types[static_cast<int>(KORPSKind::RepInstance)].empty())
      s.repInstances.push_back(
          {{"shape.1", typeOf(KORPSKind::RepInstance), "shape.1", {}}, "b", "shape"});
  }
  return s;
}

// The declared types by kind; a type of no kind, or of one that no structure can hold, is
// told in the tally.
void TypesByKind(const VeltraneModules& modules, std::vector<std::string> (&types)[4],
                 Tally& tally) {
  for (const VeltraneModules::Declared& declared : modules.DeclaredTypes()) {
    bool placed = false;
    for (KORPSKind kind : {KORPSKind::Reference, KORPSKind::Instance, KORPSKind::RepReference,
                           KORPSKind::RepInstance})
      if (declared.base == KORPSSession::BaseTypeOf(kind)) {
        types[static_cast<int>(kind)].push_back(declared.type);
        placed = true;
      }
    if (!placed)
      tally.notChecked.push_back(
          declared.type + " (of " + declared.module +
          ": it descends from no base type of the host; its types: " + Chain(declared.type) + ")");
  }
  auto none = [&](KORPSKind kind, KORPSKind holder, const char* why) {
    if (!types[static_cast<int>(holder)].empty()) return;
    for (const std::string& type : types[static_cast<int>(kind)])
      tally.notChecked.push_back(type + " (" + why + ")");
    types[static_cast<int>(kind)].clear();
  };
  none(KORPSKind::RepInstance, KORPSKind::RepReference,
       "no loaded module declares a representation reference type to place it under");
  for (KORPSKind kind : {KORPSKind::Instance, KORPSKind::RepReference, KORPSKind::RepInstance})
    none(kind, KORPSKind::Reference, "no loaded module declares a reference type to hold it");
}

void CheckDeclaredTypes(const VeltraneWorkspace& workspace, Findings& findings, Tally& tally) {
  std::vector<std::string> types[4];
  TypesByKind(workspace.Modules(), types, tally);
  std::size_t structures = 0;
  for (const std::vector<std::string>& ofKind : types)
    structures = std::max(structures, ofKind.size());
  if (types[static_cast<int>(KORPSKind::Reference)].empty()) structures = 0;
  for (std::size_t k = 0; k < structures; ++k) {
    const ProductStructure document = SmallStructure(types, k);
    KORPSSession session;
    PSSessionBuilder::Build(document, session, "the structure of the check",
                            workspace.Modules().Defaults());
    const Structure structure(session, session.Find("root"));
    CheckStructure(findings, tally, structure);
  }
}

// --- The answer -----------------------------------------------------------------------

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Line(const Finding& f) {
  std::string line = VeltraneFormat::Text(f.type) + " (" + VeltraneFormat::Text(f.object) + "): ";
  line += f.onInterface;
  if (!f.onInterface.empty() && !f.operation.empty()) line += "::";
  line += f.operation + ": " + VeltraneFormat::Text(f.problem);
  if (f.alsoOn)
    line += " (and on " + Plural(f.alsoOn, "more object", "more objects") + " of the type)";
  return line;
}

void Write(const VeltraneWorkspace& workspace, const Findings& findings, const Tally& tally,
           bool json, std::ostream& out) {
  const std::vector<std::string>& modules = workspace.Modules().Loaded();
  if (json) {
    VeltraneJson list = VeltraneJson::array();
    for (const Finding& f : findings.All())
      list.push_back({{"type", f.type},
                      {"object", f.object},
                      {"interface", f.onInterface},
                      {"operation", f.operation},
                      {"problem", f.problem},
                      {"alsoOn", f.alsoOn}});
    const VeltraneJson answer = {
        {"modules", modules},
        {"types", std::vector<std::string>(tally.types.begin(), tally.types.end())},
        {"notChecked", tally.notChecked},
        {"findings", list},
        {"summary",
         {{"problems", findings.All().size()},
          {"objects", tally.objects},
          {"interfaces", tally.interfaces.size()},
          {"operations", tally.operations}}}};
    out << answer.dump(2, ' ', false, VeltraneJson::error_handler_t::replace) << "\n";
    return;
  }
  for (const Finding& f : findings.All()) out << Line(f) << "\n";
  for (const std::string& type : tally.notChecked)
    out << "not checked: " << VeltraneFormat::Text(type) << "\n";
  out << "check: "
      << (findings.All().empty() ? std::string("no problem found")
                                 : Plural(findings.All().size(), "problem", "problems") + " found")
      << " in " << Plural(tally.types.size(), "type", "types") << " ("
      << Plural(tally.objects, "object", "objects") << ", "
      << Plural(tally.interfaces.size(), "interface", "interfaces") << ", "
      << Plural(tally.operations, "operation", "operations") << " under fault sweeps) of "
      << Joined(modules) << "\n";
}

}  // namespace

std::size_t VeltraneCheck(const VeltraneWorkspace& workspace, bool json, std::ostream& out) {
  Findings findings;
  Tally tally;
  {
    // The adapters' error records are the host's business, not the answer's.
    KORTestKit::LogCapture quiet;
    if (workspace.IsOpen()) {
      const Structure structure(workspace.Session(), KORPSObject::Of(workspace.Root()));
      CheckStructure(findings, tally, structure);
    } else {
      CheckDeclaredTypes(workspace, findings, tally);
    }
  }
  Write(workspace, findings, tally, json, out);
  return findings.All().size();
}
