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

using KORTestKit::kFirstInterfaceSlot;
using KORTestKit::VirtualSlot;

// The ten operations of the product object interface, in slot order, for class C.
template <class C>
void ExpectPrdObjectSlots() {
  // Position in this array is the contract: entry i must sit in slot kFirstInterfaceSlot + i, so
  // IsRoot, the tenth entry, is expected at + 9. The loop bound below is a literal and has to
  // change together with the list.
  const long slots[] = {
      VirtualSlot(&C::GetFatherProduct),   VirtualSlot(&C::GetRootFather),
      VirtualSlot(&C::GetReferenceObject), VirtualSlot(&C::IsReference),
      VirtualSlot(&C::FindInstance),       VirtualSlot(&C::GetInstances),
      VirtualSlot(&C::GetAllInstances),    VirtualSlot(&C::GetAllInstancesInContexts),
      VirtualSlot(&C::IsAnInstanceOf),     VirtualSlot(&C::IsRoot),
  };
  for (long i = 0; i < 10; ++i)
    EXPECT_EQ(slots[i], kFirstInterfaceSlot + i) << "operation " << i + 1;
}

// Looks at class types alone, so it needs no product structure. The scope names tell which adapter
// failed, since all four share the same template.
TEST(NavigationLayout, ProductObjectAdaptersKeepTheInterfaceSlotOrder) {
  {
    SCOPED_TRACE("ForInst");
    ExpectPrdObjectSlots<KORPhyPrdObjectAdaptForInst>();
    // GetBaseTypeName must come directly after the ten interface operations, at index 10. A
    // virtual function inserted before it would move it and break modules built against the old
    // order.
    EXPECT_EQ(VirtualSlot(&KORPhyPrdObjectAdaptForInst::GetBaseTypeName), kFirstInterfaceSlot + 10);
  }
  {
    SCOPED_TRACE("ForRepInst");
    ExpectPrdObjectSlots<KORPhyPrdObjectAdaptForRepInst>();
    EXPECT_EQ(VirtualSlot(&KORPhyPrdObjectAdaptForRepInst::GetBaseTypeName),
              kFirstInterfaceSlot + 10);
  }
  {
    SCOPED_TRACE("ForRef");
    ExpectPrdObjectSlots<KORPhyPrdObjectAdaptForRef>();
  }
  {
    SCOPED_TRACE("ForRepRef");
    ExpectPrdObjectSlots<KORPhyPrdObjectAdaptForRepRef>();
  }
}

TEST(NavigationLayout, ProductInstanceAdapterSlotOrder) {
  using C = KORPhyPrdInstanceAdapt;
  // Same scheme as for the product object: the seven operations take consecutive slots from
  // kFirstInterfaceSlot, which puts GetMovableProduct at + 6.
  const long slots[] = {
      VirtualSlot(&C::GetFirstInstance),          VirtualSlot(&C::IsFirstInstance),
      VirtualSlot(&C::GetAllMovableInstances),    VirtualSlot(&C::IsVisualized),
      VirtualSlot(&C::GetAllVisualizedInstances), VirtualSlot(&C::GetBlockProduct),
      VirtualSlot(&C::GetMovableProduct)};
  for (long i = 0; i < 7; ++i)
    EXPECT_EQ(slots[i], kFirstInterfaceSlot + i) << "operation " << i + 1;
  // These two are expected to have no slot, which VirtualSlot reports as -1. Making either of them
  // virtual would change the table that deriving modules rely on.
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
