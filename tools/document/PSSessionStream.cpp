#include "PSSessionStream.h"

#include <cmath>
#include <iterator>
#include <type_traits>
#include <utility>

#include "KORComponent.h"
#include "KORPSSession.h"
#include "PSChecker.h"
#include "PSSessionExtractor.h"

namespace {

// The kind of the objects of a list.
template <class T>
constexpr KORPSKind KindOf() {
  if constexpr (std::is_same_v<T, PSReference>) return KORPSKind::Reference;
  if constexpr (std::is_same_v<T, PSInstance>) return KORPSKind::Instance;
  if constexpr (std::is_same_v<T, PSRepReference>) return KORPSKind::RepReference;
  return KORPSKind::RepInstance;
}

template <class T>
constexpr std::size_t SlotOf() {
  return static_cast<std::size_t>(KindOf<T>());
}

}  // namespace

PSSessionStream::PSSessionStream(Types* types, PSComponentTypes defaults)
    : _types(types), _defaults(std::move(defaults)), _session(std::make_unique<KORPSSession>()) {}

PSSessionStream::~PSSessionStream() = default;

void PSSessionStream::Take(PSReference&& reference) {
  if (!Added(reference)) Keep(&ProductStructure::references, std::move(reference));
}

void PSSessionStream::Take(PSInstance&& instance) {
  if (!Added(instance)) Keep(&ProductStructure::instances, std::move(instance));
}

void PSSessionStream::Take(PSRepReference&& reference) {
  if (!Added(reference)) Keep(&ProductStructure::repReferences, std::move(reference));
}

void PSSessionStream::Take(PSRepInstance&& instance) {
  if (!Added(instance)) Keep(&ProductStructure::repInstances, std::move(instance));
}

void PSSessionStream::Modules(const std::vector<std::string>& modules) {
  if (_types) _types->Named(modules);
}

template <class T>
bool PSSessionStream::Added(const T& object) {
  constexpr KORPSKind kind = KindOf<T>();
  constexpr std::size_t slot = SlotOf<T>();
  // Once one object waits, all after it wait, so that each list keeps its order.
  if (_keeping || !_session) return false;
  // The checks that PSChecker makes of one object alone; the session makes the others.
  if (PSChecker::IsHostBaseType(object.type)) return false;
  if constexpr (std::is_same_v<T, PSInstance>) {
    const double stretch = PSChecker::Stretch(object.placement);
    if (std::isnan(stretch)) return false;
    // What bounds how far the placements composed could put a part (Complete).
    const auto& t = object.placement.translation;
    _longest = std::fmax(_longest,
                         std::fmax(std::fabs(t[0]), std::fmax(std::fabs(t[1]), std::fabs(t[2]))));
    _mostStretch = std::fmax(_mostStretch, stretch);
  }
  // Under a reference the instances come before the representation instances, as
  // building the whole document makes them: a representation instance goes in once the
  // instances are in, which it knows when one came before it (each list comes whole).
  if constexpr (std::is_same_v<T, PSRepInstance>)
    if (_added[SlotOf<PSInstance>()] == 0) return false;
  auto& settled = _settled[slot];
  auto known = settled.find(object.type);
  if (known == settled.end()) {
    const char* type = nullptr;
    if (_types) {
      type = _types->Settled(kind, object.type);
    } else {
      const std::string& named =
          object.type.empty() ? _defaults.*PSComponentTypes::Of(kind) : object.type;
      if (KORExtensionDictionary::IsDeclared(named.c_str())) type = named.c_str();
    }
    if (!type) return false;
    known = settled.emplace(object.type, type).first;
  }
  if (!PSSessionBuilder::Add(*_session, object, known->second.c_str())) return false;
  if (!object.type.empty() && object.type == _defaults.*PSComponentTypes::Of(kind))
    _namedDefault[slot].push_back(_added[slot]);
  ++_added[slot];
  if constexpr (std::is_same_v<T, PSRepReference>)
    if (!object.geometry.empty()) _geometry[object.id] = object.geometry;
  return true;
}

template <class T>
void PSSessionStream::Keep(std::vector<T> ProductStructure::*list, T&& object) {
  _keeping = true;
  (_kept.*list).push_back(std::move(object));
}

bool PSSessionStream::Complete(const std::string& root) const {
  if (_keeping || !_session) return false;
  // The check of how far composed placements reach needs the whole structure; a bound
  // from the longest translation and the most stretching rotation clears nearly every
  // document, and one it does not clear is checked whole.
  const double longest = _longest * std::sqrt(3.0);
  if (!PSChecker::WithinReach(longest, _mostStretch, _added[SlotOf<PSReference>()])) return false;
  const KORPSObject* object = _session->Find(root);
  return object && object->Kind() == KORPSKind::Reference;
}

std::unique_ptr<KORPSSession> PSSessionStream::TakeSession() { return std::move(_session); }

ProductStructure PSSessionStream::Whole(ProductStructure beside) {
  ProductStructure whole = std::move(beside);
  if (_session) whole = Made(whole);
  _session.reset();
  ProductStructure::Members([&](const auto& member) {
    if constexpr (PSIsList<PSValueOf<decltype(member)>>::value) {
      auto& objects = whole.*member.field;
      auto& kept = _kept.*member.field;
      objects.insert(objects.end(), std::make_move_iterator(kept.begin()),
                     std::make_move_iterator(kept.end()));
      kept.clear();
    }
  });
  return whole;
}

ProductStructure PSSessionStream::Made(const ProductStructure& beside) const {
  ProductStructure made = PSSessionExtractor::Extract(*_session, beside, _defaults);
  ProductStructure::Members([&](const auto& member) {
    if constexpr (PSIsList<PSValueOf<decltype(member)>>::value) {
      auto& objects = made.*member.field;
      using T = typename std::decay_t<decltype(objects)>::value_type;
      for (std::size_t position : _namedDefault[SlotOf<T>()])
        objects[position].type = _defaults.*PSComponentTypes::Of(KindOf<T>());
      if constexpr (std::is_same_v<T, PSRepReference>)
        for (PSRepReference& reference : objects) {
          const auto it = _geometry.find(reference.id);
          if (it != _geometry.end()) reference.geometry = it->second;
        }
    }
  });
  return made;
}
