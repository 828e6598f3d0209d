#include "KORPSObject.h"

#include <cstring>
#include <functional>
#include <set>
#include <string_view>
#include <typeinfo>

#include "KORComponentQuery.h"
#include "KORHostError.h"
#include "KORPSNameIndex.h"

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
  AttributeTable() : index(NameOf{this}, 0) {}
  AttributeTable(const AttributeTable&) = delete;
  AttributeTable& operator=(const AttributeTable&) = delete;

  std::vector<std::pair<KORString, KORPSValue>> list;
  KORPSNameIndex<std::size_t, NameOf> index;
  std::set<std::string, std::less<>> readOnly;  // found by a view of the name
};

KORPSObject::KORPSObject(KORPSSession* session, KORPSKind kind, const char* type, KORStringRef id,
                         KORStringRef name, KORPSObject* father, KORPSObject* instantiated,
                         const KORMathTransformation& placement)
    : KORComponent(type),
      _session(session),
      _kind(kind),
      _heads{nullptr, nullptr, nullptr, nullptr},
      _id(id.Chars(), id.Length()),
      _name(name.Chars(), name.Length()) {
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

void KORPSObject::Adopt(KORPSObject* child) {
  Heads& heads = _heads;
  if (heads.lastChild)
    heads.lastChild->_links.nextSibling = child;
  else
    heads.firstChild = child;
  heads.lastChild = child;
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

void KORPSObject::SetAttribute(KORStringRef name, KORPSValue value) {
  if (!_attributes) _attributes.reset(new AttributeTable);
  AttributeTable& a = *_attributes;
  if (const std::size_t* found = a.index.Find(View(name))) {
    a.list[*found - 1].second = std::move(value);
    return;
  }
  a.list.emplace_back(KORString(name.Chars(), name.Length()), std::move(value));
  a.index.Insert(a.list.size());
}

const KORPSValue* KORPSObject::FindAttribute(KORStringRef name) const {
  if (!_attributes) return nullptr;
  const std::size_t* found = _attributes->index.Find(View(name));
  return found ? &_attributes->list[*found - 1].second : nullptr;
}

int KORPSObject::AttributeCount() const noexcept {
  return _attributes ? static_cast<int>(_attributes->list.size()) : 0;
}

const KORString& KORPSObject::AttributeName(int position) const {
  if (position < 1 || position > AttributeCount())
    throw KORHostError("attribute position out of range");
  return _attributes->list[static_cast<std::size_t>(position - 1)].first;
}

const KORPSValue& KORPSObject::AttributeValue(int position) const {
  if (position < 1 || position > AttributeCount())
    throw KORHostError("attribute position out of range");
  return _attributes->list[static_cast<std::size_t>(position - 1)].second;
}

void KORPSObject::SetReadOnly(KORStringRef name, bool readOnly) {
  if (!_attributes) _attributes.reset(new AttributeTable);
  std::set<std::string, std::less<>>& marked = _attributes->readOnly;
  const auto found = marked.find(View(name));
  if (readOnly && found == marked.end())
    marked.insert(name.Text());
  else if (!readOnly && found != marked.end())
    marked.erase(found);
}

bool KORPSObject::IsReadOnly(KORStringRef name) const {
  return _attributes && _attributes->readOnly.count(View(name)) != 0;
}

KORPSObject* KORPSObject::Of(const KORBaseUnknown* object) noexcept {
  const KORComponent* component = KORComponentOf(object);
  // No class derives from KORPSObject (its constructor is the session's alone): the
  // exact type tells, without the walk over the class hierarchy of a dynamic cast.
  if (!component || typeid(*component) != typeid(KORPSObject)) return nullptr;
  return static_cast<KORPSObject*>(const_cast<KORComponent*>(component));
}
