// The binary layout that deriving modules rely on, and the query rules of the example
// module's components with the aggregation adapters installed.
#include <gtest/gtest.h>

#include <type_traits>

#include "AggregationFixture.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIProduct.h"
#include "KORPhyNavEntityPositionAdapt.h"
#include "KORPhyPLMProductsAdaptForInst.h"
#include "KORPhyPrdProductChildrenAdapt.h"
#include "KORPhyProductAdapt.h"

namespace agg {
namespace {

using KORTestKit::kFirstInterfaceSlot;
using KORTestKit::VirtualSlot;

// Takes the slots in the order the interface declares its operations and expects them to be
// consecutive from kFirstInterfaceSlot. For three operations the last must sit at
// kFirstInterfaceSlot + 2; the message counts from 1, so that one is reported as operation 3.
void ExpectSlotsInOrder(const std::vector<long>& slots) {
  for (std::size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(slots[i], kFirstInterfaceSlot + static_cast<long>(i)) << "operation " << i + 1;
}

// A compiled caller reaches an operation by its slot number, so reordering the operations, or
// putting a new virtual among them, would send existing callers to the wrong function. The lists
// below must therefore follow the interfaces and not be rearranged to suit a changed adapter.
TEST(AggregationLayout, AdaptersKeepTheInterfaceSlotOrder) {
  {
    SCOPED_TRACE("product children");
    using C = KORPhyPrdProductChildrenAdapt;
    ExpectSlotsInOrder({VirtualSlot(&C::GetAllVisualizedChildren),
                        VirtualSlot(&C::GetAllChildrenReferences),
                        VirtualSlot(&C::GetAllChildrenFirstInstances)});
  }
  {
    SCOPED_TRACE("products of an instance");
    using C = KORPhyPLMProductsAdaptForInst;
    // Nine operations, so AddProduct is expected at kFirstInterfaceSlot and VisitChildren at
    // kFirstInterfaceSlot + 8.
    ExpectSlotsInOrder({VirtualSlot(&C::AddProduct), VirtualSlot(&C::AddProducts),
                        VirtualSlot(&C::RemoveProduct), VirtualSlot(&C::RemoveProductByName),
                        VirtualSlot(&C::Count), VirtualSlot(&C::GetProductByName),
                        VirtualSlot(&C::Iterator), VirtualSlot(&C::ReplaceProduct),
                        VirtualSlot(&C::VisitChildren)});
  }
  {
    SCOPED_TRACE("product");
    using C = KORPhyProductAdapt;
    ExpectSlotsInOrder({VirtualSlot(&C::GetChildrenCount), VirtualSlot(&C::RemoveProduct),
                        VirtualSlot(&C::GetPrdInstanceName), VirtualSlot(&C::IsReference),
                        VirtualSlot(&C::SetPrdInstanceName), VirtualSlot(&C::GetPartNumber),
                        VirtualSlot(&C::SetPartNumber)});
  }
  {
    SCOPED_TRACE("position");
    using C = KORPhyNavEntityPositionAdapt;
    ExpectSlotsInOrder({VirtualSlot(&C::GetPosition), VirtualSlot(&C::GetAbsPosition)});
  }
}

TEST(AggregationLayout, AdaptersAreConcreteAndStateless) {
  // Concrete means that no pure virtual is left over for a deriving module to define.
  EXPECT_FALSE(std::is_abstract<KORPhyPrdProductChildrenAdapt>::value);
  EXPECT_FALSE(std::is_abstract<KORPhyPLMProductsAdaptForInst>::value);
  EXPECT_FALSE(std::is_abstract<KORPhyProductAdapt>::value);
  EXPECT_FALSE(std::is_abstract<KORPhyNavEntityPositionAdapt>::value);
  // Equal sizes show that the adapter does not grow the interface it implements. A larger adapter
  // would shift the fields of classes derived from it.
  EXPECT_EQ(sizeof(KORPhyPrdProductChildrenAdapt), sizeof(KORIPrdProductChildren));
  EXPECT_EQ(sizeof(KORPhyPLMProductsAdaptForInst), sizeof(KORIPLMProducts));
  EXPECT_EQ(sizeof(KORPhyProductAdapt), sizeof(KORIProduct));
  EXPECT_EQ(sizeof(KORPhyNavEntityPositionAdapt), sizeof(KORIPLMNavEntityPosition));
}

using ExampleAggregation = Aggregation;

TEST_F(ExampleAggregation, ComponentsKeepTheQueryRulesThroughEveryAdapter) {
  const IID* interfaces[] = {&IID_KORIPrdProductChildren, &IID_KORIProduct, &IID_KORIPLMProducts,
                             &IID_KORIPLMNavEntityPosition};
  for (const char* id : {"P", "a.1"}) {
    SCOPED_TRACE(id);
    // The check returns a list of strings, and comparing it with an empty one prints the entries
    // on failure.
    EXPECT_EQ(KORTestKit::CheckQueryRules(s.Get(id)), std::vector<std::string>{});
    int adapted = 0;
    for (const IID* iid : interfaces) {
      // Declared inside the loop so that each interface is released before the next query.
      KORBaseUnknown_var object(KORAttach, nullptr);
      void* out = nullptr;
      // A refused interface is skipped here, not reported; the count after the loop catches one
      // too many or too few.
      if (FAILED(s.Get(id)->QueryInterface(*iid, &out))) continue;
      // QueryInterface hands over a reference of its own, so it is attached without adding
      // another.
      object.Attach(static_cast<KORBaseUnknown*>(out));
      ++adapted;
      SCOPED_TRACE(KORTestKit::ToString(*iid));
      // The same rules are checked again starting from the adapter, since a query may enter the
      // component through any of its interfaces.
      EXPECT_EQ(KORTestKit::CheckQueryRules(object), std::vector<std::string>{});
    }
    // A reference carries three of them (its products are the host's), an instance four.
    EXPECT_EQ(adapted, std::string(id) == "P" ? 3 : 4);
  }
  KORIPLMProducts_var reference(s.Get("P")), instance(s.Get("a.1"));
  // Both objects are held through the same interface, so the dynamic type tells which
  // implementation answered: the instance adapter must stand behind a.1 and must not stand behind
  // P.
  EXPECT_EQ(dynamic_cast<KORPhyPLMProductsAdaptForInst*>(reference.Get()), nullptr);
  EXPECT_NE(dynamic_cast<KORPhyPLMProductsAdaptForInst*>(instance.Get()), nullptr);
}

}  // namespace
}  // namespace agg
