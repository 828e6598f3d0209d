#include "KORPSObject.h"

KORPSObject::KORPSObject(KORPSSession* session, KORPSKind kind, const char* type, std::string id,
                         std::string name, KORPSObject* father, KORPSObject* instantiated,
                         const KORMathTransformation& placement)
    : KORComponent(type),
      _session(session),
      _kind(kind),
      _id(std::move(id)),
      _name(std::move(name)),
      _father(father),
      _instantiated(instantiated),
      _placement(placement) {
  if (_father) _father->AddRef();
  if (_instantiated) _instantiated->AddRef();
}

KORPSObject::~KORPSObject() {
  if (KORPSObject* father = std::exchange(_father, nullptr)) father->Release();
  if (KORPSObject* instantiated = std::exchange(_instantiated, nullptr)) instantiated->Release();
}

void KORPSObject::SetAttribute(const std::string& name, KORPSValue value) {
  for (auto& attribute : _attributes) {
    if (attribute.first == name) {
      attribute.second = std::move(value);
      return;
    }
  }
  _attributes.emplace_back(name, std::move(value));
}

const KORPSValue* KORPSObject::FindAttribute(const std::string& name) const {
  for (const auto& attribute : _attributes)
    if (attribute.first == name) return &attribute.second;
  return nullptr;
}

void KORPSObject::SetReadOnly(const std::string& name, bool readOnly) {
  if (readOnly)
    _readOnly.insert(name);
  else
    _readOnly.erase(name);
}

bool KORPSObject::IsReadOnly(const std::string& name) const { return _readOnly.count(name) != 0; }

KORPSObject* KORPSObject::Of(const KORBaseUnknown* object) noexcept {
  if (!object) return nullptr;
  return dynamic_cast<KORPSObject*>(const_cast<KORBaseUnknown*>(object->BaseObjectNoCall()));
}
