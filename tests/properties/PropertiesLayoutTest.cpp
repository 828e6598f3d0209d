// The binary layout that deriving modules rely on, and the query rules of the example
// module's components with the property, identity and clipboard adapters installed.
#include <gtest/gtest.h>

#include "KOREPLMIdentifierSetPsiForInstAdaptor.h"
#include "KORPhyCCPObjectAdapt.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

// The fallback's writers are private; overriding them publicly gives their slots.
class OpenWriters : public KOREPsiPLMPropertiesPsiAdaptor2 {
 public:
  HRESULT SetNatureValue(const KORIValue*) override { return E_NOTIMPL; }
  HRESULT SetDisciplineValue(const KORIValue*) override { return E_NOTIMPL; }
  HRESULT SetUsageValue(const KORIValue*) override { return E_NOTIMPL; }
};

TEST(PropertiesLayout, AdaptersKeepTheInterfaceSlotOrder) {
  using Sheet = OpenWriters;
  const struct {
    const char* name;
    std::vector<KORTestKit::NamedSlot> slots;
  } cases[] = {
      {"properties",
       {KOR_SLOT_OF(Sheet, GetValue), KOR_SLOT_OF(Sheet, SetValue),
        KOR_SLOT_OF(Sheet, GetListAttrInfos), KOR_SLOT_OF(Sheet, GetListValues),
        KOR_SLOT_OF(Sheet, SetNatureValue), KOR_SLOT_OF(Sheet, SetDisciplineValue),
        KOR_SLOT_OF(Sheet, SetUsageValue)}},
      {"identifier set", {KOR_SLOT_OF(KOREPLMIdentifierSetPsiForInstAdaptor, GetIdentifierSet)}},
      {"cut, copy and paste", {KOR_SLOT_OF(KORPhyCCPObjectAdapt, GetCCPContainer)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KORTestKit::SlotOrder(c.slots), "");
  }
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
