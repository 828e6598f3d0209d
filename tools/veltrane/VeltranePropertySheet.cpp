/*
 * Turns what an object's property sheet, identifier set and container adapter answer into plain
 * structs and strings. Each method asks for one interface through VeltraneAsk, converts the answer
 * inside that call and passes on the interface's own code. Output can be filled beside a failing
 * code, so a caller has to look at both.
 */
#include "VeltranePropertySheet.h"

#include "KORECCPObjectAdapter.h"
#include "KORIPLMIdentifierSet.h"
#include "KORIPsiPLMProperties.h"
#include "VeltraneAsk.h"
#include "VeltraneProperties.h"

namespace {

using Category = KORIPsiPLMProperties::KORPLMPsiAttrCategoryFilter;

}  // namespace

HRESULT VeltranePropertySheet::Describe(KORBaseUnknown* object, int category,
                                        Descriptions& descriptions) {
  return VeltraneAsk<KORIPsiPLMProperties>(object, [&](KORIPsiPLMProperties& sheet) {
    KORListValPLMPSIAttrInfos list;
    // The code is held until the end: entries listed beside a failure are still described, and
    // they are appended to what descriptions already holds.
    const HRESULT code = sheet.GetListAttrInfos(list, static_cast<Category>(category));
    for (int i = 1; i <= list.Size(); ++i) {
      const PLMPSIAttrInfos& infos = list[i];
      Description description;
      description.name = infos.GetName().Text();
      if (infos.GetType().Get()) description.type = infos.GetType()->Name().Text();
      description.mandatory = infos.IsMandatory() != FALSE;
      description.extension = infos.IsExtension() != FALSE;
      description.writable = infos.IsWritable() != FALSE;
      description.flagged = infos.IsFlagged() != FALSE;
      KORHeldRef<KORIValue> value;
      // Each attribute keeps the code of its own read, so one refused value neither ends the loop
      // nor changes the returned code. A success with a null value does not set valued.
      description.valueCode =
          sheet.GetValue(KORString(description.name.c_str()), nullptr, value.Out());
      if (SUCCEEDED(description.valueCode) && value.Get()) {
        description.valued = true;
        description.value = VeltraneProperties::FromValue(*value.Get());
      }
      descriptions.push_back(std::move(description));
    }
    return code;
  });
}

HRESULT VeltranePropertySheet::Values(KORBaseUnknown* object, int category,
                                      Properties& properties) {
  return VeltraneAsk<KORIPsiPLMProperties>(object, [&](KORIPsiPLMProperties& sheet) {
    KORListValPLMPSIAttrValuation list;
    // One call brings names and values together, so there is no code per attribute as in Describe.
    const HRESULT code = sheet.GetListValues(list, static_cast<Category>(category));
    for (int i = 1; i <= list.Size(); ++i) {
      const PLMPSIAttrValuation& valuation = list[i];
      Property property;
      property.name = valuation.GetInfos().GetName().Text();
      property.writable = valuation.GetInfos().IsWritable() != FALSE;
      if (const KORIValue* value = valuation.GetValue().Get()) {
        property.valued = true;
        property.value = VeltraneProperties::FromValue(*value);
      }
      properties.push_back(std::move(property));
    }
    return code;
  });
}

HRESULT VeltranePropertySheet::IdentifierSet(KORBaseUnknown* object, std::string& identifierSet) {
  return VeltraneAsk<KORIPLMIdentifierSet>(object, [&](KORIPLMIdentifierSet& identifiers) {
    KORUnicodeString text;
    const HRESULT code = identifiers.GetIdentifierSet(text);
    identifierSet = text.Text();
    return code;
  });
}

VeltraneAnswer VeltranePropertySheet::Container(KORBaseUnknown* object) {
  VeltraneAnswer answer;
  answer.code = VeltraneAsk<KORECCPObjectAdapter>(object, [&](KORECCPObjectAdapter& ccp) {
    KORHeldRef<KORBaseUnknown> container;
    const HRESULT code = ccp.GetCCPContainer(container.Out());
    // Detach gives up the handle's reference and Attach takes it over, so the container outlives
    // this call.
    answer.object.Attach(container.Detach());
    return code;
  });
  return answer;
}
