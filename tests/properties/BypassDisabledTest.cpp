// Writes that the knowledgeware instance refuses, in a process where
// "PRD_NO_ATTR_BYPASS_FOR_APPLI" is defined (whatever its value) at the first write
// that needs the fallback: none goes to the application level, also after the variable
// is removed. Its own process, as the variable is read once per process.
#include <gtest/gtest.h>

#include "PropertiesFixture.h"

namespace psi {
namespace {

TEST_F(Properties, NoRefusedWriteGoesToTheApplicationLevel) {
  SetEnvironment(kNoBypass, "0");
  KORTestKit::HostTrace trace;
  const KORIPsiPLMProperties_var part = Props("part");
  const KORIValue_var value = Text("fastener");
  EXPECT_EQ(part->SetValue("V_usage", value, nullptr), S_OK);
  EXPECT_EQ(KORHostFaults::CallsOf("KORGetEnv"), 0);

  s.Get("part")->SetReadOnly("V_usage", true);
  s.Get("derived")->SetReadOnly("V_usage", true);
  s.Get("part")->SetAttribute("V_usage", KORPSValue::OfString("before"));
  for (const char* variable : {"0", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(variable ? "variable defined" : "variable removed afterwards");
    SetEnvironment(kNoBypass, variable);
    KORHostFaults::Clear();
    EXPECT_EQ(part->SetValue("V_usage", value, nullptr), E_FAIL);
    EXPECT_EQ(Props("derived")->SetValue("V_usage", value, nullptr), E_FAIL);
    EXPECT_EQ(
        KORHostFaults::CallsOf("KORIPsiPLMPropertiesForApplication::SetApplicationUsageValue"), 0);
    EXPECT_TRUE(DerivedAdaptor::UsageWrites().empty());
    EXPECT_EQ(Stored("part", "V_usage"), "before");
  }
}

}  // namespace
}  // namespace psi
