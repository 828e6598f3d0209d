/*
 * Keeps one node of a session's structure: its place among the other objects, its placement and
 * its attributes. A placed object holds references on its father and on what it instantiates,
 * while the chains that Adopt threads from a reference to its children and instances are plain
 * pointers that add no count. An identity placement and an attribute table nobody has written to
 * are not stored; shared constants answer for them.
 */
#include "KORPSObject.h"

#include <cstring>
#include <set>
#include <string_view>
#include <typeinfo>

#include "KORComponentQuery.h"
#include "KORPSNameIndex.h"

namespace {

const KORMathTransformation& Identity() {
  static const KORMathTransformation* const identity = new KORMathTransformation();
  return *identity;
}

const std::vector<std::pair<std::string, KORPSValue>>& NoAttributes() {
  static const auto* const none = new std::vector<std::pair<std::string, KORPSValue>>();
  return *none;
}

}  // namespace

struct KORPSObject::AttributeTable {
  // Positions in list, plus one (0 is no position), indexed by the attribute's name.
  struct NameOf {
    const AttributeTable* owner;
    std::string_view operator()(std::size_t position) const noexcept {
      return owner->list[position - 1].first;
    }
  };
  // The index keeps a pointer to this table in its NameOf, so a copied table would look names up
  // in the list of its source; hence no copying.
  AttributeTable() : index(NameOf{this}, 0) {}
  AttributeTable(const AttributeTable&) = delete;
  AttributeTable& operator=(const AttributeTable&) = delete;

  std::vector<std::pair<std::string, KORPSValue>> list;
  KORPSNameIndex<std::size_t, NameOf> index;
  std::set<std::string> readOnly;
};

KORPSObject::KORPSObject(KORPSSession* session, KORPSKind kind, const char* type, std::string id,
                         std::string name, KORPSObject* father, KORPSObject* instantiated,
                         const KORMathTransformation& placement)
    : KORComponent(type),
      _session(session),
      _kind(kind),
      _heads{nullptr, nullptr, nullptr, nullptr},
      _id(std::move(id)),
      _name(std::move(name)) {
  if (IsPlaced()) {
    _links = Links{father, instantiated, nullptr, nullptr};
    if (father) father->AddRef();
    if (instantiated) instantiated->AddRef();
  }
  // Most placements of a structure are the identity, which every object shares; others
  // are kept exactly as given.
  if (std::memcmp(&placement, &Identity(), sizeof(KORMathTransformation)) != 0)
    _placement.reset(new KORMathTransformation(placement));
}

KORPSObject::~KORPSObject() {
  if (!IsPlaced()) return;
  if (KORPSObject* father = std::exchange(_links.father, nullptr)) father->Release();
  if (KORPSObject* instantiated = std::exchange(_links.instantiated, nullptr))
    instantiated->Release();
}

// Appends at the tails, so both chains keep the order of creation and an addition takes constant
// time. KORPSSession::Add calls it once per placed object; a second call for the same child could
// close a chain into a loop.
void KORPSObject::Adopt(KORPSObject* child) {
  Heads& heads = _heads;
  if (heads.lastChild)
    heads.lastChild->_links.nextSibling = child;
  else
    heads.firstChild = child;
  heads.lastChild = child;
  // A representation instance joins its father's children only; the representation reference gets
  // no chain of its instances.
  if (child->_kind != KORPSKind::Instance) return;
  Heads& of = child->_links.instantiated->_heads;
  if (of.lastInstance)
    of.lastInstance->_links.nextInstance = child;
  else
    of.firstInstance = child;
  of.lastInstance = child;
}

const KORMathTransformation& KORPSObject::Placement() const noexcept {
  return _placement ? *_placement : Identity();
}

void KORPSObject::SetAttribute(const std::string& name, KORPSValue value) {
  if (!_attributes) _attributes.reset(new AttributeTable);
  AttributeTable& a = *_attributes;
  if (const std::size_t* found = a.index.Find(name)) {
    a.list[*found - 1].second = std::move(value);
    return;
  }
  // The entry goes into list first because the index reads names from there: the first attribute
  // becomes list[0] and is inserted as position 1, which NameOf maps back to list[0].
  a.list.emplace_back(name, std::move(value));
  a.index.Insert(a.list.size());
}

// The pointer leads into list and holds only until SetAttribute appends another name, which may
// move the entries.
const KORPSValue* KORPSObject::FindAttribute(const std::string& name) const {
  if (!_attributes) return nullptr;
  const std::size_t* found = _attributes->index.Find(name);
  return found ? &_attributes->list[*found - 1].second : nullptr;
}

const std::vector<std::pair<std::string, KORPSValue>>& KORPSObject::Attributes() const noexcept {
  return _attributes ? _attributes->list : NoAttributes();
}

// Records the mark only: SetAttribute does not look at it, so a writer that has to respect it asks
// IsReadOnly first. The name need not have a value yet.
void KORPSObject::SetReadOnly(const std::string& name, bool readOnly) {
  if (!_attributes) _attributes.reset(new AttributeTable);
  if (readOnly)
    _attributes->readOnly.insert(name);
  else
    _attributes->readOnly.erase(name);
}

bool KORPSObject::IsReadOnly(const std::string& name) const {
  return _attributes && _attributes->readOnly.count(name) != 0;
}

KORPSObject* KORPSObject::Of(const KORBaseUnknown* object) noexcept {
  const KORComponent* component = KORComponentOf(object);
  // No class derives from KORPSObject (its constructor is the session's alone): the
  // exact type tells, without the walk over the class hierarchy of a dynamic cast.
  if (!component || typeid(*component) != typeid(KORPSObject)) return nullptr;
  return static_cast<KORPSObject*>(const_cast<KORComponent*>(component));
}
