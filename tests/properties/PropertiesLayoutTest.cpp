// The binary layout that deriving modules rely on, and the query rules of the example
// module's components with the property, identity and clipboard adapters installed.
#include <gtest/gtest.h>

#include "KOREPLMIdentifierSetPsiForInstAdaptor.h"
#include "KORPhyCCPObjectAdapt.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

using KORTestKit::kFirstInterfaceSlot;
using KORTestKit::VirtualSlot;

// The fallback's writers are private; overriding them publicly gives their slots.
class OpenWriters : public KOREPsiPLMPropertiesPsiAdaptor2 {
 public:
  HRESULT SetNatureValue(const KORIValue*) override { return E_NOTIMPL; }
  HRESULT SetDisciplineValue(const KORIValue*) override { return E_NOTIMPL; }
  HRESULT SetUsageValue(const KORIValue*) override { return E_NOTIMPL; }
};

TEST(PropertiesLayout, AdaptersKeepTheInterfaceSlotOrder) {
  {
    SCOPED_TRACE("properties");
    using C = OpenWriters;
    const long slots[] = {VirtualSlot(&C::GetValue),         VirtualSlot(&C::SetValue),
                          VirtualSlot(&C::GetListAttrInfos), VirtualSlot(&C::GetListValues),
                          VirtualSlot(&C::SetNatureValue),   VirtualSlot(&C::SetDisciplineValue),
                          VirtualSlot(&C::SetUsageValue)};
    for (long i = 0; i < 7; ++i) EXPECT_EQ(slots[i], kFirstInterfaceSlot + i) << "operation " << i;
  }
  EXPECT_EQ(VirtualSlot(&KOREPLMIdentifierSetPsiForInstAdaptor::GetIdentifierSet),
            kFirstInterfaceSlot);
  EXPECT_EQ(VirtualSlot(&KORPhyCCPObjectAdapt::GetCCPContainer), kFirstInterfaceSlot);
}

TEST_F(Properties, ComponentsKeepTheQueryRules) {
  for (const char* id : {"root", "bolt.1", "shape", "shape.1", "part", "derived"}) {
    SCOPED_TRACE(id);
    const std::vector<std::string> violations = KORTestKit::CheckQueryRules(s.Get(id));
    EXPECT_TRUE(violations.empty()) << ::testing::PrintToString(violations);
  }
}

}  // namespace
}  // namespace psi
