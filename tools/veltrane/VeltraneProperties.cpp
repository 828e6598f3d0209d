#include "VeltraneProperties.h"

#include "KORPSObject.h"

std::vector<std::pair<std::string, KORPSValue>> VeltraneProperties::Read(
    const KORBaseUnknown* object) {
  const KORPSObject* psObject = KORPSObject::Of(object);
  if (!psObject) return {};
  return psObject->Attributes();
}

HRESULT VeltraneProperties::Write(KORBaseUnknown* object, const std::string& name,
                                  const KORPSValue& value) {
  KORPSObject* psObject = KORPSObject::Of(object);
  if (!psObject) return E_FAIL;
  psObject->SetAttribute(name, value);
  return S_OK;
}
