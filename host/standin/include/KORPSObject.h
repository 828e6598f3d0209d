// KORPSObject: one object of a product-structure session (a reference, an instance, a
// representation reference or a representation instance), the base object of a
// component of the type it was created with.
//
// An instance holds a reference on its father reference and on the reference it
// instantiates, so its links stay valid as long as it lives. Pointers it hands out are
// lent. Session() is null once the session that made the object is gone. Not
// thread-safe.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KORComponent.h"
#include "KORMathTransformation.h"
#include "KORPSValue.h"
#include "KORStandInExport.h"

class KORPSSession;

enum class KORPSKind { Reference, Instance, RepReference, RepInstance };

class KOR_STANDIN_API KORPSObject : public KORComponent {
 public:
  KORPSKind Kind() const noexcept { return _kind; }
  const std::string& Id() const noexcept { return _id; }
  const std::string& Name() const noexcept { return _name; }
  // The father reference of an instance or representation instance; null otherwise.
  KORPSObject* Father() const noexcept { return _father; }
  // The reference an instance instantiates, or the representation reference of a
  // representation instance; null otherwise.
  KORPSObject* Instantiated() const noexcept { return _instantiated; }
  // The placement of an instance in its father; the identity for other kinds.
  const KORMathTransformation& Placement() const noexcept { return _placement; }
  KORPSSession* Session() const noexcept { return _session; }

  // Sets (or replaces) the attribute name; attributes keep the order of first setting.
  void SetAttribute(const std::string& name, KORPSValue value);
  // The attribute's value, lent, or null when the object has no such attribute.
  const KORPSValue* FindAttribute(const std::string& name) const;
  const std::vector<std::pair<std::string, KORPSValue>>& Attributes() const noexcept {
    return _attributes;
  }
  // Marks the attribute read-only for the knowledgeware instance (KORIInstance), or
  // writable again; the model attributes still write it.
  void SetReadOnly(const std::string& name, bool readOnly);
  bool IsReadOnly(const std::string& name) const;

  // The session object behind any part of a component, or null when it is none.
  static KORPSObject* Of(const KORBaseUnknown* object) noexcept;

 protected:
  ~KORPSObject() override;

 private:
  friend class KORPSSession;
  KORPSObject(KORPSSession* session, KORPSKind kind, const char* type, std::string id,
              std::string name, KORPSObject* father, KORPSObject* instantiated,
              const KORMathTransformation& placement);

  KORPSSession* _session;
  KORPSKind _kind;
  std::string _id;
  std::string _name;
  KORPSObject* _father;        // one reference held, or null
  KORPSObject* _instantiated;  // one reference held, or null
  KORMathTransformation _placement;
  std::vector<std::pair<std::string, KORPSValue>> _attributes;
  std::set<std::string> _readOnly;
};
