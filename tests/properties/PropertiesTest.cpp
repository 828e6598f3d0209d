// The property sheet adaptor: descriptions by category, values, and writes taken by
// the knowledgeware instance; the fallback to the application-level properties has
// tests of its own, one process per setting of its switch.
#include <gtest/gtest.h>

#include <string>

#include "KORCkePLMNavPublicServices.h"
#include "KORIInstance.h"
#include "KORIPLMComponent.h"
#include "KORPSTypes.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

using Filter = KORIPsiPLMProperties::KORPLMPsiAttrCategoryFilter;

// Joins the names with single spaces in list order, so that one comparison checks content and
// order together. The host's lists count from 1.
std::string Names(const KORListValPLMPSIAttrInfos& list) {
  std::string names;
  for (int i = 1; i <= list.Size(); ++i)
    names += (names.empty() ? "" : " ") + list[i].GetName().Text();
  return names;
}

// PsiSpecialPart derives from PsiPart, so the inherited attributes come first and its own V_grade
// last. V_ghost is declared with an unknown type and is left out of every category. A category
// outside 0 to 2 is no error: the call gives S_OK and adds nothing.
TEST_F(Properties, DescriptionsFollowTheCategoryAndTheSchema) {
  const struct {
    const char* name;
    int filter;
    const char* expected;  // after the description that the list held before
  } cases[] = {
      {"all", 0, "held V_description V_weight V_isStandard V_vendor V_grade"},
      {"extension", 1, "held V_weight V_vendor"},
      {"basic", 2, "held V_description V_isStandard V_grade"},
      {"unknown category", 7, "held"},
      {"negative category", -1, "held"},
  };
  KORTestKit::HostTrace trace;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORHostFaults::Clear();
    KORListValPLMPSIAttrInfos list;
    // This entry is there before the call, so "held" at the front of each expected text shows that
    // the listing appends and does not clear the caller's list.
    list.Append(PLMPSIAttrInfos(KORIType_var(), "held", "shown", TRUE, TRUE, TRUE, TRUE));
    EXPECT_EQ(Props("special")->GetListAttrInfos(list, static_cast<Filter>(c.filter)), S_OK);
    EXPECT_EQ(Names(list), c.expected);
    const bool known = c.filter >= 0 && c.filter <= 2;
    // An unknown category is answered without asking the service, while a known one costs a single
    // call whatever it selects. The Clear at the top of the loop makes the count that of this case
    // alone.
    EXPECT_EQ(KORHostFaults::CallsOf("KORCkePLMNavPublicServices::ListAttributesFromObject"),
              known ? 1 : 0);
    for (int i = 2; i <= list.Size(); ++i) {
      const PLMPSIAttrInfos& d = list[i];
      const std::string name = d.GetName().Text();
      SCOPED_TRACE(name);
      EXPECT_TRUE(d.GetDisplayName().Text().empty());
      EXPECT_EQ(d.IsMandatory(), name == "V_description" ? TRUE : FALSE);
      // The mark follows the category that was asked for, not the schema: V_weight is declared as
      // an extension, yet it is described with FALSE under filter 0 and with TRUE under filter 1.
      EXPECT_EQ(d.IsExtension(), c.filter == 1 ? TRUE : FALSE);
      EXPECT_EQ(d.IsWritable(), name == "V_isStandard" ? FALSE : TRUE);
      EXPECT_EQ(d.IsFlagged(), name == "V_isStandard" ? TRUE : FALSE);
      ASSERT_TRUE(!!d.GetType());
      EXPECT_EQ(d.GetType()->Name().Text(), name == "V_description" || name == "V_vendor" ? "String"
                                            : name == "V_weight"                          ? "Real"
                                            : name == "V_grade" ? "Integer"
                                                                : "Boolean");
    }
  }
}

// Neither cause reaches the caller as a failure: the result is S_OK with an empty list, so a
// caller cannot tell these cases from a component that has no attributes.
TEST_F(Properties, DescriptionsOfAComponentThatTheServiceCannotListAreNone) {
  const struct {
    const char* name;
    bool removeComponent;
    bool failService;
  } cases[] = {{"no PLM component", true, false}, {"the service fails", false, true}};
  KORTestKit::HostTrace trace;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORHostFaults::Clear();
    KORPSObject* part = s.Get("part");
    if (c.removeComponent) part->RemoveInterface(IID_KORIPLMComponent);
    if (c.failService)
      KORHostFaults::FailOperation("KORCkePLMNavPublicServices::ListAttributesFromObject", E_FAIL);
    KORListValPLMPSIAttrInfos list;
    EXPECT_EQ(Props("part")->GetListAttrInfos(list, KORIPsiPLMProperties::AllAttributes), S_OK);
    EXPECT_EQ(list.Size(), 0);
    // Both cases use the same part, so the interface must be back before the second one, whose
    // empty list is to come from the failing service alone.
    part->RestoreInterface(IID_KORIPLMComponent);
  }
}

// The adaptor is taken before KORIInstance is removed, so each refusal comes from its own methods.
// The two listings answer E_INVALIDARG, GetValue and SetValue E_UNEXPECTED. V_usage is made
// read-only because such a write would otherwise go to the fallback; here it must end before the
// fallback's switch is read.
TEST_F(Properties, AComponentWithoutKnowledgewareInstanceIsRefusedEverywhere) {
  KORPSObject* part = s.Get("part");
  part->SetReadOnly("V_usage", true);
  const KORIPsiPLMProperties_var props = Props("part");
  part->RemoveInterface(IID_KORIInstance);
  KORTestKit::HostTrace trace;
  KORListValPLMPSIAttrInfos infos;
  KORListValPLMPSIAttrValuation values;
  EXPECT_EQ(props->GetListAttrInfos(infos, KORIPsiPLMProperties::AllAttributes), E_INVALIDARG);
  EXPECT_EQ(props->GetListValues(values, KORIPsiPLMProperties::AllAttributes), E_INVALIDARG);
  KORIValue* value = nullptr;
  EXPECT_EQ(props->GetValue("V_description", nullptr, value), E_UNEXPECTED);
  EXPECT_EQ(value, nullptr);
  const KORIValue_var text = Text("x");
  for (const char* name : {"V_description", "V_nature", "V_discipline", "V_usage"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(props->SetValue(name, text, nullptr), E_UNEXPECTED);
  }
  EXPECT_EQ(infos.Size() + values.Size(), 0);
  EXPECT_EQ(KORHostFaults::CallsOf("KORGetEnv"), 0);
  EXPECT_EQ(KORHostFaults::CallsOf("KORIPsiPLMPropertiesForApplication::SetApplicationUsageValue"),
            0);
  EXPECT_EQ(Stored("part", "V_usage"), "(none)");
}

// The fixture gives five values for a1, a2, a4 and a5 but none for a3. The listing appends a1 and
// a2, fails on a3 and returns E_FAIL with the two entries left in the list, which makes three
// reads in all.
TEST_F(Properties, ValuesStopAtTheFirstAttributeWithoutValue) {
  KORTestKit::HostTrace trace;
  KORListValPLMPSIAttrValuation list;
  EXPECT_EQ(Props("five")->GetListValues(list, KORIPsiPLMProperties::AllAttributes), E_FAIL);
  ASSERT_EQ(list.Size(), 2);
  for (int i = 1; i <= 2; ++i) {
    const std::string name = "a" + std::to_string(i);
    EXPECT_EQ(list[i].GetInfos().GetName().Text(), name);
    ASSERT_TRUE(!!list[i].GetValue());
    EXPECT_EQ(list[i].GetValue()->ValueAsString().Text(), "text of " + name);
  }
  // a4 and a5 are never read.
  EXPECT_EQ(KORHostFaults::CallsOf("KORIInstance::GetAttributeValue"), 3);
}

// The extension case of five gives S_OK although a3 has no value, because no attribute is selected
// and none is read. The object derived has no stored values at all, so its five texts can only
// come from the overridden GetValue, which the listing therefore has to call.
TEST_F(Properties, ValuesAppendAfterWhatTheListHeld) {
  const struct {
    const char* id;
    int filter;
    HRESULT result;
    const char* expected;
  } cases[] = {
      // Every attribute of five is basic: the extension category lists none.
      {"five", 1, S_OK, "held"},
      {"root", 7, S_OK, "held"},
      // A derived GetValue answers for every listed attribute.
      {"derived", 0, S_OK,
       "held a1=derived a1 a2=derived a2 a3=derived a3 a4=derived a4 "
       "a5=derived a5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    KORListValPLMPSIAttrValuation list;
    KORIValue* held = Text("before").Detach();
    list.Append(PLMPSIAttrValuation(PLMPSIAttrInfos(KORIType_var(), "held", "", 0, 0, 0, 0), held));
    // Detach left this reference to the test. The valuation in the list holds one of its own, so
    // the value can still be read as "before" after the listing.
    held->Release();
    EXPECT_EQ(Props(c.id)->GetListValues(list, static_cast<Filter>(c.filter)), c.result);
    std::string text = list[1].GetInfos().GetName().Text();
    for (int i = 2; i <= list.Size(); ++i)
      text += " " + list[i].GetInfos().GetName().Text() + "=" +
              list[i].GetValue()->ValueAsString().Text();
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(list[1].GetValue()->ValueAsString().Text(), "before");
  }
}

// A value is handed back with a reference that the caller must release. The out pointer has to be
// null on entry: otherwise the call gives E_INVALIDARG and leaves the pointer as it was, so that a
// value still held is not overwritten.
TEST_F(Properties, GetValueResults) {
  const KORIType_var own = KORPSTypes::OwnTypeOf(types::kPart);
  const KORIType_var noView = KORPSTypes::Find("Positioned3DObject", "Standard");
  ASSERT_TRUE(!!own);
  ASSERT_TRUE(!!noView);
  s.Get("part")->SetAttribute("V_description", KORPSValue::OfString("a part"));
  KORIValue_var sentinel = Text("sentinel");
  const struct {
    const char* name;
    const char* attribute;
    KORIType* type;
    bool preset;
    HRESULT result;
    const char* text;  // of the value handed back, or null for none
  } cases[] = {
      {"no type", "V_description", nullptr, false, S_OK, "a part"},
      {"the component's own type", "V_description", own, false, S_OK, "a part"},
      {"a type without view falls back on the instance", "V_description", noView, false, S_OK,
       "a part"},
      {"no value", "V_vendor", nullptr, false, E_FAIL, nullptr},
      {"empty name", "", nullptr, false, E_FAIL, nullptr},
      {"value not null on entry", "V_description", nullptr, true, E_INVALIDARG, "sentinel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KORTestKit::RefSnapshot before;
    KORIValue* value = c.preset ? sentinel.Get() : nullptr;
    EXPECT_EQ(Props("part")->GetValue(c.attribute, c.type, value), c.result);
    if (!c.text) {
      EXPECT_EQ(value, nullptr);
      continue;
    }
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ValueAsString().Text(), c.text);
    // In the preset case the pointer is still the sentinel, whose reference belongs to the smart
    // pointer; releasing it here would take away a reference that the call never gave.
    if (c.preset) {
      EXPECT_EQ(value, sentinel.Get());
    } else {
      value->Release();
    }
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

// The text differs between the two passes, so the typed write cannot pass on what the untyped one
// stored. Both are read back without a type, which shows that a write through the component's own
// type reaches the same attribute.
TEST_F(Properties, WritesThatTheInstanceTakesReadBackEverywhere) {
  const KORIType_var own = KORPSTypes::OwnTypeOf(types::kPart);
  const KORIPsiPLMProperties_var props = Props("part");
  KORTestKit::HostTrace trace;
  for (KORIType* type : {static_cast<KORIType*>(nullptr), own.Get()}) {
    KORHostFaults::Clear();
    const std::string text = type ? "typed" : "untyped";
    const KORIValue_var value = Text(text);
    EXPECT_EQ(props->SetValue("V_description", value, type), S_OK);
    EXPECT_EQ(Stored("part", "V_description"), text);
    KORIValue* read = nullptr;
    EXPECT_EQ(props->GetValue("V_description", nullptr, read), S_OK);
    const KORIValue_var held(KORAttach, read);
    EXPECT_EQ(held->ValueAsString().Text(), text);
    // The instance took it: the fallback's switch and writers are not consulted.
    EXPECT_EQ(KORHostFaults::CallsOf("KORGetEnv"), 0);
  }
}

// A null value and an empty name are turned down before any host call, hence the count of 0. The
// two read-only cases do reach the host, V_isStandard being locked by its schema and V_vendor on
// this object only. In all four cases nothing is stored.
TEST_F(Properties, SetValueResults) {
  s.Get("part")->SetReadOnly("V_vendor", true);
  const KORIPsiPLMProperties_var props = Props("part");
  const KORIValue_var text = Text("x");
  const struct {
    const char* name;
    const char* attribute;
    const KORIValue* value;
    HRESULT result;
    long hostCalls;  // -1: any
  } cases[] = {
      {"null value", "V_description", nullptr, E_FAIL, 0},
      {"empty name", "", text, E_FAIL, 0},
      // Refused by the instance, and no attribute of the fallback.
      {"read-only in the schema", "V_isStandard", text, E_FAIL, -1},
      {"read-only on the object", "V_vendor", text, E_FAIL, -1},
  };
  KORTestKit::HostTrace trace;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORHostFaults::Clear();
    EXPECT_EQ(props->SetValue(c.attribute, c.value, nullptr), c.result);
    if (c.hostCalls >= 0) {
      EXPECT_EQ(KORHostFaults::CallCount(), c.hostCalls);
    }
    EXPECT_EQ(Stored("part", c.attribute), "(none)");
  }
}

}  // namespace
}  // namespace psi
