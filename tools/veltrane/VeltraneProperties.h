// VeltraneProperties: the attribute values of an object, read for `show` through the
// knowledgeware layer (the names from the object's knowledgeware instance, the
// KORIParmPublisher extension, an adaptor of the library on the example module's
// types; the values through the object's KORIInstance), and written for `set` through
// the object's property sheet (KORIPsiPLMProperties, the library's property adaptor,
// which falls back to the application-level properties for the attributes that the
// knowledgeware instance refuses), or through KORIInstance for objects without a sheet.
// Every path reads and writes the same store. Stateless; not thread-safe (the session
// is not).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORPSValue.h"

class KORIValue;

class VeltraneProperties {
 public:
  using Values = std::vector<std::pair<std::string, KORPSValue>>;

  // The object's attributes in the order of the knowledgeware instance's list; the
  // code of the first refusal met (E_NOINTERFACE when an interface is missing).
  static HRESULT Read(KORBaseUnknown* object, Values& values);
  // Writes one attribute and returns the code of the interface that wrote it.
  static HRESULT Write(KORBaseUnknown* object, const std::string& name, const KORPSValue& value);
  // A knowledgeware value as a plain value of its kind.
  static KORPSValue FromValue(const KORIValue& value);
};
