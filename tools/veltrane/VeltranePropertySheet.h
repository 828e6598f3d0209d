// VeltranePropertySheet: what the property layer sees of an object, through the
// adaptors that the example module installs: its property sheet by category
// (KORIPsiPLMProperties::GetListValues), its identifier set (KORIPLMIdentifierSet) and
// its cut-copy-paste container (KORECCPObjectAdapter). Stateless; not thread-safe (the
// session is not).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KORPSValue.h"
#include "VeltraneNavigator.h"

class VeltranePropertySheet {
 public:
  // One attribute of the sheet: its name, whether it has a value, the value, and
  // whether the sheet lets a user write it.
  struct Property {
    std::string name;
    bool valued = false;
    KORPSValue value;
    bool writable = false;
  };
  using Properties = std::vector<Property>;

  // The sheet's attributes of one category: 0 all, 1 extension, 2 basic.
  // E_NOINTERFACE without a property sheet.
  static HRESULT Values(KORBaseUnknown* object, int category, Properties& properties);
  static HRESULT IdentifierSet(KORBaseUnknown* object, std::string& identifierSet);
  static VeltraneAnswer Container(KORBaseUnknown* object);
};
