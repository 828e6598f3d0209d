// Writes that the knowledgeware instance refuses, in a process where
// "PRD_NO_ATTR_BYPASS_FOR_APPLI" is not defined: "V_nature", "V_discipline" and
// "V_usage" go to the application-level properties, nothing else does. Its own process,
// as the variable is read once per process.
#include <gtest/gtest.h>

#include "KORIPsiPLMPropertiesForApplication.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

const char* const kUsageWriter = "KORIPsiPLMPropertiesForApplication::SetApplicationUsageValue";

TEST_F(Properties, RefusedWritesOfTheThreeGoToTheApplicationLevel) {
  SetEnvironment(kNoBypass, nullptr);
  KORTestKit::HostTrace trace;
  const KORIPsiPLMProperties_var part = Props("part");
  const KORIValue_var value = Text("fastener");

  // Taken by the instance: the variable is not read yet.
  EXPECT_EQ(part->SetValue("V_usage", value, nullptr), S_OK);
  EXPECT_EQ(KORHostFaults::CallsOf("KORGetEnv"), 0);
  EXPECT_EQ(KORHostFaults::CallsOf(kUsageWriter), 0);

  for (const char* name :
       {"V_nature", "V_discipline", "V_usage", "V_other", "v_nature", "V_usage "})
    s.Get("part")->SetReadOnly(name, true);
  s.Get("part")->SetAttribute("V_usage", KORPSValue::OfString("before"));
  const struct {
    const char* name;
    const char* attribute;
    const char* failWriter;  // the writer planned to fail with 0x80070005
    HRESULT result;
    const char* stored;
  } cases[] = {
      {"usage", "V_usage", nullptr, S_OK, "fastener"},
      {"nature", "V_nature", nullptr, S_OK, "fastener"},
      {"discipline", "V_discipline", nullptr, S_OK, "fastener"},
      {"the writer's failure", "V_usage", kUsageWriter, static_cast<HRESULT>(0x80070005), "before"},
      {"another attribute", "V_other", nullptr, E_FAIL, "(none)"},
      {"letter case counts", "v_nature", nullptr, E_FAIL, "(none)"},
      {"trailing blank", "V_usage ", nullptr, E_FAIL, "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.attribute) == "V_usage")
      s.Get("part")->SetAttribute("V_usage", KORPSValue::OfString("before"));
    KORHostFaults::Clear();
    if (c.failWriter) KORHostFaults::FailOperation(c.failWriter, static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(part->SetValue(c.attribute, value, nullptr), c.result);
    EXPECT_EQ(Stored("part", c.attribute), c.stored);
    const bool expectsWriter = c.result == S_OK || c.failWriter;
    const std::string writer = std::string("KORIPsiPLMPropertiesForApplication::SetApplication") +
                               (std::string(c.attribute) == "V_nature"       ? "Nature"
                                : std::string(c.attribute) == "V_discipline" ? "Discipline"
                                                                             : "Usage") +
                               "Value";
    EXPECT_EQ(KORHostFaults::CallsOf(writer.c_str()), expectsWriter ? 1 : 0);
  }
  // What the application level stored reads back through the property sheet.
  KORIValue* read = nullptr;
  EXPECT_EQ(part->GetValue("V_nature", nullptr, read), S_OK);
  const KORIValue_var held(KORAttach, read);
  EXPECT_EQ(held->ValueAsString().Text(), "fastener");
  // The variable was read once, at the first write that needed it.
  KORHostFaults::Clear();
  EXPECT_EQ(part->SetValue("V_usage", value, nullptr), S_OK);
  EXPECT_EQ(KORHostFaults::CallsOf("KORGetEnv"), 0);

  // A derived adaptor's writer receives the caller's value.
  s.Get("derived")->SetReadOnly("V_usage", true);
  KORHostFaults::Clear();
  EXPECT_EQ(Props("derived")->SetValue("V_usage", value, nullptr), DerivedAdaptor::kUsageCode);
  ASSERT_EQ(DerivedAdaptor::UsageWrites().size(), 1u);
  EXPECT_EQ(DerivedAdaptor::UsageWrites()[0], value.Get());
  EXPECT_EQ(KORHostFaults::CallsOf(kUsageWriter), 0);

  // Without the application-level properties.
  s.Get("part")->RemoveInterface(IID_KORIPsiPLMPropertiesForApplication);
  EXPECT_EQ(part->SetValue("V_usage", value, nullptr), E_UNEXPECTED);
}

}  // namespace
}  // namespace psi
