// KORPSObject: one object of a product-structure session (a reference, an instance, a
// representation reference or a representation instance), the base object of a
// component of the type it was created with.
//
// An instance holds a reference on its father reference and on the reference it
// instantiates, so its links stay valid as long as it lives. A reference heads the list
// of the objects under it and the list of its instances, both in creation order, which
// the session extends and which walks follow without copying anything. Pointers it
// hands out are lent. Session() is null once the session that made the object is gone
// (the lists are not to be followed then). Not thread-safe.
//
// What it exports takes and gives the host's strings; the members that give a
// std::string or a std::vector are inline, compiled by the caller with its own library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KORComponent.h"
#include "KORMathTransformation.h"
#include "KORPSValue.h"
#include "KORStandInExport.h"
#include "KORStringRef.h"
#include "KORUnicodeString.h"

class KORPSSession;

enum class KORPSKind : unsigned char { Reference, Instance, RepReference, RepInstance };

class KOR_STANDIN_CLASS KORPSObject final : public KORComponent {
 public:
  KORPSKind Kind() const noexcept { return static_cast<KORPSKind>(_sessionAndKind & kKindBits); }
  // The id and the name: the object's own strings (lent), and copies of them.
  const KORString& IdString() const noexcept { return _id; }
  const KORString& NameString() const noexcept { return _name; }
  std::string Id() const { return _id.Text(); }
  std::string Name() const { return _name.Text(); }
  // The father reference of an instance or representation instance; null otherwise.
  KORPSObject* Father() const noexcept { return IsPlaced() ? _links.father : nullptr; }
  // The reference an instance instantiates, or the representation reference of a
  // representation instance; null otherwise.
  KORPSObject* Instantiated() const noexcept { return IsPlaced() ? _links.instantiated : nullptr; }
  // The placement of an instance in its father; the identity for other kinds.
  KOR_STANDIN_API const KORMathTransformation& Placement() const noexcept;
  KORPSSession* Session() const noexcept {
    return reinterpret_cast<KORPSSession*>(_sessionAndKind & ~kKindBits);
  }

  // The objects (instances and representation instances) whose father this reference
  // is: the first, the last, and after each the next one, in creation order. Null for
  // other kinds and after the last.
  KORPSObject* FirstChild() const noexcept { return IsHead() ? _heads.firstChild : nullptr; }
  KORPSObject* LastChild() const noexcept { return IsHead() ? _heads.lastChild : nullptr; }
  KORPSObject* NextSibling() const noexcept { return IsPlaced() ? _links.nextSibling : nullptr; }
  // The instances of this reference, as the children are listed.
  KORPSObject* FirstInstance() const noexcept { return IsHead() ? _heads.firstInstance : nullptr; }
  KORPSObject* LastInstance() const noexcept { return IsHead() ? _heads.lastInstance : nullptr; }
  KORPSObject* NextInstance() const noexcept { return IsPlaced() ? _links.nextInstance : nullptr; }

  // Sets (or replaces) the attribute name; attributes keep the order of first setting.
  // Setting and finding cost the same whatever the number of attributes.
  KOR_STANDIN_API void SetAttribute(KORStringRef name, KORPSValue value);
  // The attribute's value, lent, or null when the object has no such attribute.
  KOR_STANDIN_API const KORPSValue* FindAttribute(KORStringRef name) const;
  // The attributes in the order of first setting: how many there are, and the name and
  // the value of the one at position 1 to AttributeCount(), lent (any other position
  // raises the host's error).
  KOR_STANDIN_API int AttributeCount() const noexcept;
  KOR_STANDIN_API const KORString& AttributeName(int position) const;
  KOR_STANDIN_API const KORPSValue& AttributeValue(int position) const;
  // Every attribute, copied (each call copies them all: keep the copy, or read them by
  // position).
  std::vector<std::pair<std::string, KORPSValue>> Attributes() const {
    std::vector<std::pair<std::string, KORPSValue>> all;
    const int count = AttributeCount();
    all.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) all.emplace_back(AttributeName(i).Text(), AttributeValue(i));
    return all;
  }
  // Marks the attribute read-only for the knowledgeware instance (KORIInstance), or
  // writable again; the model attributes still write it.
  KOR_STANDIN_API void SetReadOnly(KORStringRef name, bool readOnly);
  KOR_STANDIN_API bool IsReadOnly(KORStringRef name) const;

  // The session object behind any part of a component, or null when it is none.
  KOR_STANDIN_API static KORPSObject* Of(const KORBaseUnknown* object) noexcept;

 protected:
  ~KORPSObject() override;

 private:
  friend class KORPSSession;
  // What places an instance or a representation instance in the structure.
  struct Links {
    KORPSObject* father;        // one reference held
    KORPSObject* instantiated;  // one reference held
    KORPSObject* nextSibling;   // the next object under the same father, lent
    KORPSObject* nextInstance;  // the next instance of the same reference, lent
  };
  // The lists that a reference heads, lent.
  struct Heads {
    KORPSObject* firstChild;
    KORPSObject* lastChild;
    KORPSObject* firstInstance;
    KORPSObject* lastInstance;
  };
  struct AttributeTable;  // the attributes and the read-only marks
  // What few objects have, made on first use: a placement other than the identity, and
  // attributes.
  struct Extras;
  // The kind is kept in the low bits of the session's address.
  static constexpr std::uintptr_t kKindBits = 3;

  bool IsPlaced() const noexcept {
    return Kind() == KORPSKind::Instance || Kind() == KORPSKind::RepInstance;
  }
  bool IsHead() const noexcept { return Kind() == KORPSKind::Reference; }
  // Forgets the session, which is going, and keeps the kind.
  void LeaveSession() noexcept { _sessionAndKind &= kKindBits; }
  Extras& MadeExtras();

  KORPSObject(KORPSSession* session, KORPSKind kind, const char* type, KORStringRef id,
              KORStringRef name, KORPSObject* father, KORPSObject* instantiated,
              const KORMathTransformation& placement);
  // Appends child to this reference's children and, for an instance, to the instances
  // of what it instantiates.
  void Adopt(KORPSObject* child);

  // What a walk reads comes first, next to the component's state: a walk then meets
  // fewer cache lines of each object. Every member that inline code reads is the host's
  // or plain; the owned part at the end is the stand-in's alone (made, read and destroyed
  // by its own code, which also makes and destroys every object), so the library of a
  // caller decides no offset or size that the caller uses.
  std::uintptr_t _sessionAndKind;
  union {
    Links _links;  // an instance or a representation instance
    Heads _heads;  // a reference (all null for a representation reference)
  };
  KORString _id;
  KORString _name;
  std::unique_ptr<Extras> _extras;
};
