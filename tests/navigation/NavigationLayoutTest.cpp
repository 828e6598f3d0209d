// The binary layout that deriving modules rely on, and the query rules of the example
// module's components.
#include <gtest/gtest.h>

#include <type_traits>

#include "KORPhyPrdInstanceAdapt.h"
#include "KORPhyPrdObjectAdaptForInst.h"
#include "KORPhyPrdObjectAdaptForRef.h"
#include "KORPhyPrdObjectAdaptForRepInst.h"
#include "KORPhyPrdObjectAdaptForRepRef.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

using KORTestKit::NamedSlot;
using KORTestKit::SlotOrder;
using KORTestKit::VirtualSlot;

// The ten operations of the product object interface for class C, then C's own.
template <class C>
std::vector<NamedSlot> PrdObjectSlots(std::vector<NamedSlot> own = {}) {
  std::vector<NamedSlot> slots = {
      KOR_SLOT_OF(C, GetFatherProduct),   KOR_SLOT_OF(C, GetRootFather),
      KOR_SLOT_OF(C, GetReferenceObject), KOR_SLOT_OF(C, IsReference),
      KOR_SLOT_OF(C, FindInstance),       KOR_SLOT_OF(C, GetInstances),
      KOR_SLOT_OF(C, GetAllInstances),    KOR_SLOT_OF(C, GetAllInstancesInContexts),
      KOR_SLOT_OF(C, IsAnInstanceOf),     KOR_SLOT_OF(C, IsRoot),
  };
  slots.insert(slots.end(), own.begin(), own.end());
  return slots;
}

TEST(NavigationLayout, ProductObjectAdaptersKeepTheInterfaceSlotOrder) {
  using ForInst = KORPhyPrdObjectAdaptForInst;
  using ForRepInst = KORPhyPrdObjectAdaptForRepInst;
  const struct {
    const char* name;
    std::vector<NamedSlot> slots;
  } cases[] = {
      {"ForInst", PrdObjectSlots<ForInst>({KOR_SLOT_OF(ForInst, GetBaseTypeName)})},
      {"ForRepInst", PrdObjectSlots<ForRepInst>({KOR_SLOT_OF(ForRepInst, GetBaseTypeName)})},
      {"ForRef", PrdObjectSlots<KORPhyPrdObjectAdaptForRef>()},
      {"ForRepRef", PrdObjectSlots<KORPhyPrdObjectAdaptForRepRef>()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SlotOrder(c.slots), "");
  }
}

TEST(NavigationLayout, ProductInstanceAdapterSlotOrder) {
  using C = KORPhyPrdInstanceAdapt;
  EXPECT_EQ(SlotOrder({KOR_SLOT_OF(C, GetFirstInstance), KOR_SLOT_OF(C, IsFirstInstance),
                       KOR_SLOT_OF(C, GetAllMovableInstances), KOR_SLOT_OF(C, IsVisualized),
                       KOR_SLOT_OF(C, GetAllVisualizedInstances), KOR_SLOT_OF(C, GetBlockProduct),
                       KOR_SLOT_OF(C, GetMovableProduct)}),
            "");
  // Outside the interface: no slot of their own.
  EXPECT_EQ(VirtualSlot(&C::GetAllFlexibleInstances), -1);
  EXPECT_EQ(VirtualSlot(&C::GetFlexibleProduct), -1);
}

TEST(NavigationLayout, AdaptersAreStatelessAndOnlyTwoAreAbstract) {
  EXPECT_TRUE(std::is_abstract<KORPhyPrdObjectAdaptForInst>::value);
  EXPECT_TRUE(std::is_abstract<KORPhyPrdObjectAdaptForRepInst>::value);
  EXPECT_FALSE(std::is_abstract<KORPhyPrdObjectAdaptForRef>::value);
  EXPECT_FALSE(std::is_abstract<KORPhyPrdObjectAdaptForRepRef>::value);
  EXPECT_FALSE(std::is_abstract<KORPhyPrdInstanceAdapt>::value);
  // Equal size means that an adapter adds no storage to its interface. A data member that made it
  // larger would shift the fields of classes derived from it in other modules.
  EXPECT_EQ(sizeof(KORPhyPrdObjectAdaptForInst), sizeof(KORIPrdObject));
  EXPECT_EQ(sizeof(KORPhyPrdObjectAdaptForRef), sizeof(KORIPrdObject));
  EXPECT_EQ(sizeof(KORPhyPrdObjectAdaptForRepInst), sizeof(KORIPrdObject));
  EXPECT_EQ(sizeof(KORPhyPrdObjectAdaptForRepRef), sizeof(KORIPrdObject));
  EXPECT_EQ(sizeof(KORPhyPrdInstanceAdapt), sizeof(KORIPrdInstance));
  // Lets an object of a derived class be deleted through a pointer to this adapter with its own
  // destructor run.
  EXPECT_TRUE(std::has_virtual_destructor<KORPhyPrdObjectAdaptForRef>::value);
}

using ExampleModule = Navigation;

// Covers one object of each kind: reference, instance, representation and representation instance.
// The rules are checked from the component and again from the interface queried on it, and an
// empty list means that no rule was broken.
TEST_F(ExampleModule, ComponentsKeepTheQueryRules) {
  for (const char* id : {"root", "bolt.1", "shape", "shape.1"}) {
    SCOPED_TRACE(id);
    KORBaseUnknown* component = s.Get(id);
    EXPECT_EQ(KORTestKit::CheckQueryRules(component), std::vector<std::string>{});
    KORIPrdObject_var object(component);
    // Stops the test when the interface is missing, before a null pointer is handed to the rule
    // check.
    ASSERT_TRUE(!!object);
    EXPECT_EQ(KORTestKit::CheckQueryRules(object), std::vector<std::string>{});
  }
  KORIPrdInstance_var instance(s.Get("bolt.1"));
  ASSERT_TRUE(!!instance);
  EXPECT_EQ(KORTestKit::CheckQueryRules(instance), std::vector<std::string>{});
}

// As a template it gives a plain function per adapter, whose address fits the table below. The
// cast also matches classes derived from Adapter, and a null object gives false, so a missing
// interface fails its row.
template <class Adapter>
bool Is(KORIPrdObject* object) {
  return dynamic_cast<Adapter*>(object) != nullptr;
}

TEST_F(ExampleModule, EachTypeCarriesTheAdapterOfItsKind) {
  const struct {
    const char* id;
    bool (*is)(KORIPrdObject*);
  } cases[] = {{"root", &Is<KORPhyPrdObjectAdaptForRef>},
               {"bolt.1", &Is<KORPhyPrdObjectAdaptForInst>},
               {"shape", &Is<KORPhyPrdObjectAdaptForRepRef>},
               {"shape.1", &Is<KORPhyPrdObjectAdaptForRepInst>}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    KORIPrdObject_var object(s.Get(c.id));
    EXPECT_TRUE(c.is(object));
  }
  KORIPrdInstance_var instance(s.Get("bolt.1"));
  EXPECT_NE(dynamic_cast<KORPhyPrdInstanceAdapt*>(instance.Get()), nullptr);
  // The counterpart of the check above: a reference must not answer as a product instance.
  EXPECT_FALSE(!!KORIPrdInstance_var(s.Get("root")));
}

}  // namespace
}  // namespace nav
