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

TEST(AggregationLayout, AdaptersKeepTheInterfaceSlotOrder) {
  using Children = KORPhyPrdProductChildrenAdapt;
  using Products = KORPhyPLMProductsAdaptForInst;
  using Product = KORPhyProductAdapt;
  using Position = KORPhyNavEntityPositionAdapt;
  const struct {
    const char* name;
    std::vector<KORTestKit::NamedSlot> slots;
  } cases[] = {
      {"product children",
       {KOR_SLOT_OF(Children, GetAllVisualizedChildren),
        KOR_SLOT_OF(Children, GetAllChildrenReferences),
        KOR_SLOT_OF(Children, GetAllChildrenFirstInstances)}},
      {"products of an instance",
       {KOR_SLOT_OF(Products, AddProduct), KOR_SLOT_OF(Products, AddProducts),
        KOR_SLOT_OF(Products, RemoveProduct), KOR_SLOT_OF(Products, RemoveProductByName),
        KOR_SLOT_OF(Products, Count), KOR_SLOT_OF(Products, GetProductByName),
        KOR_SLOT_OF(Products, Iterator), KOR_SLOT_OF(Products, ReplaceProduct),
        KOR_SLOT_OF(Products, VisitChildren)}},
      {"product",
       {KOR_SLOT_OF(Product, GetChildrenCount), KOR_SLOT_OF(Product, RemoveProduct),
        KOR_SLOT_OF(Product, GetPrdInstanceName), KOR_SLOT_OF(Product, IsReference),
        KOR_SLOT_OF(Product, SetPrdInstanceName), KOR_SLOT_OF(Product, GetPartNumber),
        KOR_SLOT_OF(Product, SetPartNumber)}},
      {"position", {KOR_SLOT_OF(Position, GetPosition), KOR_SLOT_OF(Position, GetAbsPosition)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KORTestKit::SlotOrder(c.slots), "");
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
