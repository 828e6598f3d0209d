// VeltraneProperties: the attribute values of an object, read and written for `show`
// and `set` through the knowledgeware layer: the names from the object's knowledgeware
// instance (the KORIParmPublisher extension, an adaptor of the library on the example
// module's types), the values through the object's KORIInstance, which writes the
// value where every other path reads it. Stateless; not thread-safe (the session is
// not).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORPSValue.h"

class VeltraneProperties {
 public:
  using Values = std::vector<std::pair<std::string, KORPSValue>>;

  // The object's attributes in the order of the knowledgeware instance's list; the
  // code of the first refusal met (E_NOINTERFACE when an interface is missing).
  static HRESULT Read(KORBaseUnknown* object, Values& values);
  // Writes one attribute through KORIInstance::SetAttributeValue and returns its code.
  static HRESULT Write(KORBaseUnknown* object, const std::string& name, const KORPSValue& value);
};
