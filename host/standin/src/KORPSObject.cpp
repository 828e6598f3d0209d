#include "KORPSObject.h"

#include <cstring>
#include <functional>
#include <set>
#include <string_view>
#include <typeinfo>

#include "KORComponentQuery.h"
#include "KORHostError.h"
#include "KORPSNameIndex.h"
#include "KORPSSession.h"

namespace {

const KORMathTransformation& Identity() {
  static const KORMathTransformation* const identity = new KORMathTransformation();
  return *identity;
}

std::string_view View(KORStringRef text) noexcept {
  return std::string_view(text.Chars(), static_cast<std::size_t>(text.Length()));
}

}  // namespace

struct KORPSObject::AttributeTable {
  // Positions in list, plus one (0 is no position), indexed by the attribute's name.
  struct NameOf {
    const AttributeTable* owner;
    std::string_view operator()(std::size_t position) const noexcept {
      const KORString& name = owner->list[position - 1].first;
      return std::string_view(name.CastToCharPtr(),
                              static_cast<std::size_t>(name.GetLengthInChar()));
    }
  };
  // The index keeps a pointer to this table in its NameOf, so a copied table would look names up
  // in the list of its source; hence no copying.
  AttributeTable() : index(NameOf{this}, 0) {}
  AttributeTable(const AttributeTable&) = delete;
  AttributeTable& operator=(const AttributeTable&) = delete;

  std::vector<std::pair<KORString, KORPSValue>> list;
  KORPSNameIndex<std::size_t, NameOf> index;
  std::set<std::string, std::less<>> readOnly;  // found by a view of the name
};

// Most objects that have extras are instances with a placement of their own and no
// attributes: the placement is held here, the attributes apart when there are any, so that
// such an instance costs one block of the size of its placement.
struct KORPSObject::Extras {
  KORMathTransformation placement;  // the identity unless the object was placed
  std::unique_ptr<AttributeTable> attributes;

  AttributeTable& MadeAttributes() {
    if (!attributes) attributes.reset(new AttributeTable);
    return *attributes;
  }
};

KORPSObject::KORPSObject(KORPSSession* session, KORPSKind kind, const char* type, KORStringRef id,
                         KORStringRef name, KORPSObject* father, KORPSObject* instantiated,
                         const KORMathTransformation& placement)
    : KORComponent(type),
      _sessionAndKind(reinterpret_cast<std::uintptr_t>(session) |
                      static_cast<std::uintptr_t>(kind)),
      _heads{nullptr, nullptr, nullptr, nullptr},
      _id(id.Chars(), id.Length()),
      _name(name.Chars(), name.Length()) {
  static_assert(alignof(KORPSSession) > kKindBits, "a session's address leaves room for the kind");
  if (IsPlaced()) {
    _links = Links{father, instantiated, nullptr, nullptr};
    if (father) father->AddRef();
    if (instantiated) instantiated->AddRef();
  }
  // Most placements of a structure are the identity, which every object shares; others
  // are kept exactly as given.
  if (std::memcmp(&placement, &Identity(), sizeof(KORMathTransformation)) != 0) {
    MadeExtras().placement = placement;
  }
}

KORPSObject::Extras& KORPSObject::MadeExtras() {
  if (!_extras) _extras.reset(new Extras);
  return *_extras;
}

KORPSObject::~KORPSObject() {
  if (!IsPlaced()) return;
  if (KORPSObject* father = std::exchange(_links.father, nullptr)) father->Release();
  if (KORPSObject* instantiated = std::exchange(_links.instantiated, nullptr))
    instantiated->Release();
}

void KORPSObject::Adopt(KORPSObject* child) {
  Heads& heads = _heads;
  if (heads.lastChild)
    heads.lastChild->_links.nextSibling = child;
  else
    heads.firstChild = child;
  heads.lastChild = child;
  if (child->Kind() != KORPSKind::Instance) return;
  Heads& of = child->_links.instantiated->_heads;
  if (of.lastInstance)
    of.lastInstance->_links.nextInstance = child;
  else
    of.firstInstance = child;
  of.lastInstance = child;
}

const KORMathTransformation& KORPSObject::Placement() const noexcept {
  return _extras ? _extras->placement : Identity();
}

void KORPSObject::SetAttribute(KORStringRef name, KORPSValue value) {
  AttributeTable& a = MadeExtras().MadeAttributes();
  if (const std::size_t* found = a.index.Find(View(name))) {
    a.list[*found - 1].second = std::move(value);
    return;
  }
  a.list.emplace_back(KORString(name.Chars(), name.Length()), std::move(value));
  a.index.Insert(a.list.size());
}

const KORPSValue* KORPSObject::FindAttribute(KORStringRef name) const {
  if (!_extras || !_extras->attributes) return nullptr;
  const AttributeTable& a = *_extras->attributes;
  const std::size_t* found = a.index.Find(View(name));
  return found ? &a.list[*found - 1].second : nullptr;
}

int KORPSObject::AttributeCount() const noexcept {
  return _extras && _extras->attributes ? static_cast<int>(_extras->attributes->list.size()) : 0;
}

const KORString& KORPSObject::AttributeName(int position) const {
  if (position < 1 || position > AttributeCount())
    throw KORHostError("attribute position out of range");
  return _extras->attributes->list[static_cast<std::size_t>(position - 1)].first;
}

const KORPSValue& KORPSObject::AttributeValue(int position) const {
  if (position < 1 || position > AttributeCount())
    throw KORHostError("attribute position out of range");
  return _extras->attributes->list[static_cast<std::size_t>(position - 1)].second;
}

void KORPSObject::SetReadOnly(KORStringRef name, bool readOnly) {
  if (!readOnly && (!_extras || !_extras->attributes)) return;
  std::set<std::string, std::less<>>& marked = MadeExtras().MadeAttributes().readOnly;
  const auto found = marked.find(View(name));
  if (readOnly && found == marked.end())
    marked.insert(name.Text());
  else if (!readOnly && found != marked.end())
    marked.erase(found);
}

bool KORPSObject::IsReadOnly(KORStringRef name) const {
  return _extras && _extras->attributes && _extras->attributes->readOnly.count(View(name)) != 0;
}

KORPSObject* KORPSObject::Of(const KORBaseUnknown* object) noexcept {
  const KORComponent* component = KORComponentOf(object);
  // No class derives from KORPSObject (its constructor is the session's alone): the
  // exact type tells, without the walk over the class hierarchy of a dynamic cast.
  if (!component || typeid(*component) != typeid(KORPSObject)) return nullptr;
  return static_cast<KORPSObject*>(const_cast<KORComponent*>(component));
}
