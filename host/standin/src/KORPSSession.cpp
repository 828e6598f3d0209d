#include "KORPSSession.h"

#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "KORICkeObject.h"
#include "KORIInstance.h"
#include "KORIMovable.h"
#include "KORIObjectToContainer.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORIPLMClientCoreSpecializedEntity.h"
#include "KORIPLMComponent.h"
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIPrdNavigator.h"
#include "KORIPsiModelAttributes.h"
#include "KORIPsiPLMPropertiesForApplication.h"
#include "KORObjectArena.h"
#include "KORPLMCoreTypes.h"
#include "KORPSCkeObject.h"
#include "KORPSClientCoreEntity.h"
#include "KORPSClientCoreInstance.h"
#include "KORPSClientCoreRepInstance.h"
#include "KORPSClientCoreSpecializedEntity.h"
#include "KORPSInstance.h"
#include "KORPSModelAttributes.h"
#include "KORPSMovable.h"
#include "KORPSNameIndex.h"
#include "KORPSNavigator.h"
#include "KORPSObjectToContainer.h"
#include "KORPSPLMComponent.h"
#include "KORPSProducts.h"
#include "KORPSPropertiesForApplication.h"
#include "KORPSRepInstances.h"

namespace {
const KORPSKind kKinds[] = {KORPSKind::Reference, KORPSKind::Instance, KORPSKind::RepReference,
                            KORPSKind::RepInstance};

// The host's services answer on the base types from the host's load on, so that a
// module may declare its types below them before any session exists.
struct DeclareAtLoad {
  DeclareAtLoad() { KORPSSession::DeclareBaseTypes(); }
} declareAtLoad;
}  // namespace

void KORPSSession::DeclareBaseTypes() {
  // Both the load-time static and the constructor of a session come through here; the flag lets
  // the installation run once and makes concurrent callers wait until it is done.
  static std::once_flag once;
  std::call_once(once, [] {
    for (KORPSKind kind : kKinds) {
      const char* type = BaseTypeOf(kind);
      KORExtensionDictionary::DeclareType(type, "");
      KORExtensionDictionary::Install(type, IID_KORIPLMClientCoreSpecializedEntity,
                                      &KORCreateExtension<KORPSClientCoreSpecializedEntity>);
      KORExtensionDictionary::Install(type, IID_KORIPLMClientCoreEntity,
                                      &KORCreateExtension<KORPSClientCoreEntity>);
      KORExtensionDictionary::Install(type, IID_KORIInstance, &KORCreateExtension<KORPSInstance>);
      KORExtensionDictionary::Install(type, IID_KORIPsiModelAttributes,
                                      &KORCreateExtension<KORPSModelAttributes>);
      KORExtensionDictionary::Install(type, IID_KORIPsiPLMPropertiesForApplication,
                                      &KORCreateExtension<KORPSPropertiesForApplication>);
      KORExtensionDictionary::Install(type, IID_KORIPLMComponent,
                                      &KORCreateExtension<KORPSPLMComponent>);
      KORExtensionDictionary::Install(type, IID_KORICkeObject, &KORCreateExtension<KORPSCkeObject>);
      KORExtensionDictionary::Install(type, IID_KORIObjectToContainer,
                                      &KORCreateExtension<KORPSObjectToContainer>);
    }
    // From here on the services depend on the kind, because the extensions do: KORPSProducts, for
    // example, finds nothing to work on unless its object is a reference.
    KORExtensionDictionary::Install(BaseTypeOf(KORPSKind::Instance), IID_KORIPLMClientCoreInstance,
                                    &KORCreateExtension<KORPSClientCoreInstance>);
    KORExtensionDictionary::Install(BaseTypeOf(KORPSKind::RepInstance),
                                    IID_KORIPLMClientCoreRepInstance,
                                    &KORCreateExtension<KORPSClientCoreRepInstance>);
    KORExtensionDictionary::Install(BaseTypeOf(KORPSKind::Reference), IID_KORIPLMRepInstances,
                                    &KORCreateExtension<KORPSRepInstances>);
    for (KORPSKind kind : {KORPSKind::Reference, KORPSKind::Instance})
      KORExtensionDictionary::Install(BaseTypeOf(kind), IID_KORIPrdNavigator,
                                      &KORCreateExtension<KORPSNavigator>);
    KORExtensionDictionary::Install(BaseTypeOf(KORPSKind::Reference), IID_KORIPLMProducts,
                                    &KORCreateExtension<KORPSProducts>);
    KORExtensionDictionary::Install(BaseTypeOf(KORPSKind::Instance), IID_KORIMovable,
                                    &KORCreateExtension<KORPSMovable>);
  });
}

const char* KORPSSession::BaseTypeOf(KORPSKind kind) noexcept {
  switch (kind) {
    case KORPSKind::Reference:
      return KORPLMCoreTypes::kReference;
    case KORPSKind::Instance:
      return KORPLMCoreTypes::kInstance;
    case KORPSKind::RepReference:
      return KORPLMCoreTypes::kRepReference;
    case KORPSKind::RepInstance:
      return KORPLMCoreTypes::kRepInstance;
  }
  return "";
}

namespace {
std::string_view View(KORStringRef text) noexcept {
  return std::string_view(text.Chars(), static_cast<std::size_t>(text.Length()));
}

// Positions in the session's objects, plus one (0 is none): half the size of a pointer.
struct IdOf {
  const KORListVal<KORPSObject*>* objects;
  std::string_view operator()(std::uint32_t position) const noexcept {
    return View(objects->begin()[position - 1]->IdString());
  }
};
}  // namespace

class KORPSSession::Ids : public KORPSNameIndex<std::uint32_t, IdOf> {
 public:
  explicit Ids(const KORListVal<KORPSObject*>& objects)
      : KORPSNameIndex<std::uint32_t, IdOf>(IdOf{&objects}, 0) {}
};

KORPSSession::KORPSSession() : _arena(KORObjectArena::Create()), _byId(new Ids(_objects)) {
  DeclareBaseTypes();
}

KORPSSession::~KORPSSession() {
  // Objects that someone still holds outlive the session; they must not reach it.
  for (KORPSObject* object : _objects) object->LeaveSession();
  delete _byId;
  // The last made goes first: each one holds its father and what it instantiates.
  for (int i = _objects.Size(); i >= 1; --i) _objects[i]->Release();
  _objects.RemoveAll();
  KORObjectArena::Release(_arena);
}

KORPSObject* KORPSSession::Fail(const std::string& why) {
  _lastError = KORString(why);
  return nullptr;
}

KORPSObject* KORPSSession::Add(KORPSKind kind, KORStringRef id, const char* type, KORStringRef name,
                               KORStringRef fatherId, KORStringRef instantiatedId,
                               const KORMathTransformation& placement) {
  _lastError = KORString();
  // Not copied: a copy of a type name longer than a short text costs an allocation per object.
  const char* const typeName = type ? type : "";
  if (id.IsEmpty()) return Fail("an object needs an id");
  if (_byId->Find(View(id))) return Fail("the id \"" + id.Text() + "\" is used already");
  if (!KORExtensionDictionary::IsKindOf(typeName, BaseTypeOf(kind)))
    return Fail("\"" + id.Text() + "\": the type \"" + std::string(typeName) +
                "\" does not descend from " + BaseTypeOf(kind));
  KORPSObject* father = nullptr;
  KORPSObject* instantiated = nullptr;
  if (kind == KORPSKind::Instance || kind == KORPSKind::RepInstance) {
    father = Find(fatherId);
    if (!father || father->Kind() != KORPSKind::Reference)
      return Fail("\"" + id.Text() + "\": the father \"" + fatherId.Text() +
                  "\" is no reference of the session");
    const KORPSKind wanted =
        kind == KORPSKind::Instance ? KORPSKind::Reference : KORPSKind::RepReference;
    instantiated = Find(instantiatedId);
    if (!instantiated || instantiated->Kind() != wanted)
      return Fail("\"" + id.Text() + "\": \"" + instantiatedId.Text() + "\" is no " +
                  (wanted == KORPSKind::Reference ? "reference" : "representation reference") +
                  " of the session");
    if (kind == KORPSKind::Instance && MakesCycle(father, instantiated))
      return Fail("\"" + id.Text() + "\": instantiating \"" + instantiatedId.Text() +
                  "\" under \"" + fatherId.Text() + "\" makes a cycle");
  }
  KORObjectArena::PlaceNext(_arena);  // the object is made in the session's arena
  KORPSObject* object =
      new KORPSObject(this, kind, typeName, id, name, father, instantiated,
                      kind == KORPSKind::Instance ? placement : KORMathTransformation());
  _objects.Append(object);
  _byId->Insert(static_cast<std::uint32_t>(_objects.Size()));
  if (father) father->Adopt(object);
  return object;
}

KORPSObject* KORPSSession::AddReference(KORStringRef id, const char* type, KORStringRef name) {
  return Add(KORPSKind::Reference, id, type, name, "", "", KORMathTransformation());
}

KORPSObject* KORPSSession::AddInstance(KORStringRef id, const char* type, KORStringRef name,
                                       KORStringRef fatherId, KORStringRef referenceId,
                                       const KORMathTransformation& placement) {
  return Add(KORPSKind::Instance, id, type, name, fatherId, referenceId, placement);
}

KORPSObject* KORPSSession::AddRepReference(KORStringRef id, const char* type, KORStringRef name) {
  return Add(KORPSKind::RepReference, id, type, name, "", "", KORMathTransformation());
}

KORPSObject* KORPSSession::AddRepInstance(KORStringRef id, const char* type, KORStringRef name,
                                          KORStringRef fatherId, KORStringRef repReferenceId) {
  return Add(KORPSKind::RepInstance, id, type, name, fatherId, repReferenceId,
             KORMathTransformation());
}

KORPSObject* KORPSSession::Find(KORStringRef id) const {
  const std::uint32_t* found = _byId->Find(View(id));
  return found ? _objects.begin()[*found - 1] : nullptr;
}

// Example: context A holds an instance of B, and B holds one of C. For reference C the search
// takes A, finds B and queues it, then takes B and finds C: true. With the two arguments swapped,
// C has no child and the answer is false at once. A null argument also gives false.
bool KORPSSession::IsWithin(const KORPSObject* reference, const KORPSObject* context) const {
  if (!reference || !context) return false;
  // Walk down from context through the instances; the structure is acyclic (Add
  // refuses cycles), and each reference is visited once.
  if (reference == context) return true;
  // Saves building the two containers below for a context with nothing under it.
  if (!context->FirstChild()) return false;
  std::unordered_set<const KORPSObject*> seen{context};
  std::vector<const KORPSObject*> pending{context};
  while (!pending.empty()) {
    const KORPSObject* current = pending.back();
    pending.pop_back();
    for (const KORPSObject* child = current->FirstChild(); child; child = child->NextSibling()) {
      if (child->Kind() != KORPSKind::Instance) continue;
      const KORPSObject* below = child->Instantiated();
      if (below == reference) return true;
      if (seen.insert(below).second) pending.push_back(below);
    }
  }
  return false;
}

bool KORPSSession::MakesCycle(const KORPSObject* father, const KORPSObject* reference) const {
  if (father == reference) return true;
  // Nothing lies below a reference that holds nothing, and a father that nothing
  // instantiates lies below nothing: most instances of a structure built from the top
  // (under the root) or from the bottom (of a leaf) are told so without a search.
  if (!reference->FirstChild() || !father->FirstInstance()) return false;
  // Two searches answer the question, one down from reference through the instances
  // under each reference (is father met?), one up from father through the instances of
  // each reference (is reference met?). They take turns, one reference each, and the
  // first to end decides: a structure built from the top or from the bottom costs a
  // step or two per instance, where one search alone would walk all that lies below
  // (or above) at every step.
  std::unordered_set<const KORPSObject*> belowSeen{reference}, aboveSeen{father};
  std::vector<const KORPSObject*> below{reference}, above{father};
  while (!below.empty() && !above.empty()) {
    const KORPSObject* down = below.back();
    below.pop_back();
    for (const KORPSObject* child = down->FirstChild(); child; child = child->NextSibling()) {
      if (child->Kind() != KORPSKind::Instance) continue;
      const KORPSObject* next = child->Instantiated();
      if (next == father) return true;
      if (belowSeen.insert(next).second) below.push_back(next);
    }
    const KORPSObject* up = above.back();
    above.pop_back();
    for (const KORPSObject* instance = up->FirstInstance(); instance;
         instance = instance->NextInstance()) {
      const KORPSObject* next = instance->Father();
      if (next == reference) return true;
      if (aboveSeen.insert(next).second) above.push_back(next);
    }
  }
  return false;
}
