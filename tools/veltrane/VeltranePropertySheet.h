// VeltranePropertySheet: what the property layer sees of an object, through the
// adaptors that the example module installs: its property sheet by category (the
// descriptions of KORIPsiPLMProperties::GetListAttrInfos with each value read through
// GetValue, and the valuations of GetListValues), its identifier set
// (KORIPLMIdentifierSet) and its cut-copy-paste container (KORECCPObjectAdapter).
// Stateless; not thread-safe (the session is not).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KORPSValue.h"
#include "VeltraneNavigator.h"

class VeltranePropertySheet {
 public:
  // One attribute as GetListAttrInfos describes it, with its value as GetValue reads it.
  struct Description {
    std::string name;
    std::string type;  // the knowledgeware type's name, empty without one
    bool mandatory = false;
    bool extension = false;
    bool writable = false;
    bool flagged = false;
    HRESULT valueCode = E_FAIL;
    bool valued = false;
    KORPSValue value;
  };
  using Descriptions = std::vector<Description>;
  // One valuation of GetListValues: the name, whether it has a value, the value, and
  // whether the sheet lets a user write it.
  struct Property {
    std::string name;
    bool valued = false;
    KORPSValue value;
    bool writable = false;
  };
  using Properties = std::vector<Property>;

  // The sheet's descriptions of one category: 0 all, 1 extension, 2 basic; each value
  // is asked for alone, so that one attribute without a value hides none of the others.
  // E_NOINTERFACE without a property sheet.
  static HRESULT Describe(KORBaseUnknown* object, int category, Descriptions& descriptions);
  // The sheet's valuations of one category, which end at the first attribute without a
  // value. E_NOINTERFACE without a property sheet.
  static HRESULT Values(KORBaseUnknown* object, int category, Properties& properties);
  static HRESULT IdentifierSet(KORBaseUnknown* object, std::string& identifierSet);
  static VeltraneAnswer Container(KORBaseUnknown* object);
};
