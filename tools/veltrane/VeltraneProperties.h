// VeltraneProperties: the attribute values of an object, read and written for `show`
// and `set`. Until the host's property interfaces are there, values are read from and
// written to the session's own store of the object (KORPSObject), which is where those
// interfaces keep them. Stateless; not thread-safe (the session is not).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORPSValue.h"

class VeltraneProperties {
 public:
  // The object's attributes in the order they were first set.
  static std::vector<std::pair<std::string, KORPSValue>> Read(const KORBaseUnknown* object);
  // Writes one attribute; E_FAIL when the object is no object of a session.
  static HRESULT Write(KORBaseUnknown* object, const std::string& name, const KORPSValue& value);
};
