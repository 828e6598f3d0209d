// Host errors at every host call of every property, identity and clipboard operation:
// each comes out unchanged and leaves every reference count where it was.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "KORCkeGlobalFunctions.h"
#include "KORCkePLMNavPublicServices.h"
#include "KORECCPObjectAdapter.h"
#include "KORICkeObject.h"
#include "KORIObjectToContainer.h"
#include "KORIPLMIdentifierSet.h"
#include "KORIPsiPLMPropertiesForApplication.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

using PropertiesFaults = Properties;

// Each operation is a closure that FaultSweep can run again and again, so it creates its lists and
// out pointers inside and gives back what it receives. The result codes are dropped on purpose:
// only the errors that come out and the reference counts matter here. The objects are prepared
// first so that the operations get as far as their later host calls.
TEST_F(PropertiesFaults, HostErrorAtEveryCallLeaksNothing) {
  const KORIPsiPLMProperties_var special = Props("special"), five = Props("five"),
                                 part = Props("part"), derived = Props("derived");
  s.Get("part")->SetAttribute("V_description", KORPSValue::OfString("a part"));
  // Writes of these the instance refuses, so that they go through the fallback.
  for (const char* name : {"V_nature", "V_discipline", "V_usage"})
    s.Get("part")->SetReadOnly(name, true);
  // The refusal by the instance is what sends this write on to DerivedAdaptor::SetUsageValue; a
  // writable V_usage would be taken by the instance and the override would not run.
  s.Get("derived")->SetReadOnly("V_usage", true);
  s.Get("bolt.1")->SetAttribute("PLM_ExternalID", KORPSValue::OfString("B-1"));
  const KORIPLMIdentifierSet_var identifierSet(s.Get("bolt.1"));
  const KORECCPObjectAdapter_var clipboard(s.Get("bolt.1"));
  const KORIPsiPLMPropertiesForApplication_var application(s.Get("part"));
  const KORICkeObject_var object(s.Get("special"));
  const KORIObjectToContainer_var toContainer(s.Get("shape.1"));
  const KORIValue_var value = Text("x");
  // The process's dictionary is fetched once and kept: fetch it before counting.
  {
    KORListValPLMPSIAttrInfos warm;
    ASSERT_EQ(special->GetListAttrInfos(warm, KORIPsiPLMProperties::AllAttributes), S_OK);
  }
  // The filter is captured by value because the parameter is gone by the time the returned closure
  // runs; special is a local of the test and outlives the sweep.
  auto attrInfos = [&](int filter) {
    return [&special, filter] {
      KORListValPLMPSIAttrInfos list;
      special->GetListAttrInfos(
          list, static_cast<KORIPsiPLMProperties::KORPLMPsiAttrCategoryFilter>(filter));
    };
  };
  // The closure keeps a bare pointer to the sheet and takes no reference, so part and derived must
  // stay alive until the loop over the cases has ended.
  auto write = [&value](KORIPsiPLMProperties* sheet, const char* name) {
    return [&value, sheet, name] { sheet->SetValue(name, value, nullptr); };
  };
  const struct {
    const char* name;
    std::function<void()> op;
  } cases[] = {
      {"GetListAttrInfos all", attrInfos(0)},
      {"GetListAttrInfos extension", attrInfos(1)},
      {"GetListAttrInfos basic", attrInfos(2)},
      {"GetListValues to the end",
       [&] {
         KORListValPLMPSIAttrValuation list;
         special->GetListValues(list, KORIPsiPLMProperties::AllAttributes);
       }},
      {"GetListValues to a missing value",
       [&] {
         KORListValPLMPSIAttrValuation list;
         // a3 of five has no value, so this listing has already appended a1 and a2 when it stops,
         // and an error can also strike while the list is partly filled.
         five->GetListValues(list, KORIPsiPLMProperties::AllAttributes);
       }},
      {"GetValue",
       [&] {
         KORIValue* read = nullptr;
         part->GetValue("V_description", nullptr, read);
         // When the call throws, this line is skipped, so a reference handed out before the error
         // would show up as a changed count.
         if (read) read->Release();
       }},
      {"SetValue taken", write(part, "V_description")},
      {"SetValue of V_nature through the fallback", write(part, "V_nature")},
      {"SetValue of V_discipline through the fallback", write(part, "V_discipline")},
      {"SetValue of V_usage through the fallback", write(part, "V_usage")},
      {"SetValue through a derived writer", write(derived, "V_usage")},
      {"GetIdentifierSet",
       [&] {
         KORUnicodeString text;
         identifierSet->GetIdentifierSet(text);
       }},
      {"GetCCPContainer",
       [&] {
         KORBaseUnknown* container = nullptr;
         clipboard->GetCCPContainer(container);
         if (container) container->Release();
       }},
      {"application writers",
       [&] {
         // An error in one writer ends the closure, so the later writers are reached only by
         // errors placed at later calls.
         application->SetApplicationNatureValue(value);
         application->SetApplicationDisciplineValue(value);
         application->SetApplicationUsageValue(value);
       }},
      {"ListAttributesFromObject",
       [&] {
         KORListValKORAttributeInfos list;
         KORCkePLMNavPublicServices::ListAttributesFromObject(
             KORCkePLMTypeAttrServices::AllAttributes, object, list, 0);
       }},
      {"GetParmDictionary and GetFlaggedType",
       [] {
         const KORIParmDictionary_var dictionary = KORCkeGlobalFunctions::GetParmDictionary();
         if (!!dictionary) dictionary->GetFlaggedType();
       }},
      {"GetContainer", [&] { toContainer->GetContainer(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KORTestKit::SweepReport report = KORTestKit::FaultSweep(c.op);
    EXPECT_TRUE(report.Ok()) << report.Describe();
  }
  // SetUp empties this record and only the write to derived can fill it, so an entry proves that
  // the case went past the instance to the override.
  EXPECT_FALSE(DerivedAdaptor::UsageWrites().empty()) << "the derived writer was not reached";
}

}  // namespace
}  // namespace psi
