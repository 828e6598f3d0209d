/*
 * Checks the KORIPrdInstance operations of the product instance bolt.1. It first runs a table of
 * the operations that give an answer, then a second table of those that always refuse, once with
 * null out pointers and once with set ones. Two refusing operations are not part of the interface,
 * so the test casts the interface pointer to the adapter class and calls them there. The rows keep
 * references to local variables and must run before these go out of scope.
 */
#include <gtest/gtest.h>

#include "KORIPLMClientCoreRepInstance.h"
#include "KORPhyPrdInstanceAdapt.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

using ProductInstanceAdapter = Navigation;

TEST_F(ProductInstanceAdapter, BehaviourTable) {
  KORIPrdInstance_var bolt1 = PrdInstance("bolt.1");
  KORIPrdObject_var arm = Prd("arm");
  KORIPrdInstance* p = bolt1;
  // The two operations outside the interface are reached through the adapter class.
  KORPhyPrdInstanceAdapt* adapter = dynamic_cast<KORPhyPrdInstanceAdapt*>(p);
  // Fatal, because the rows for the flexible operations call through this pointer.
  ASSERT_NE(adapter, nullptr);
  const std::vector<Row> rows = {
      {"first instance is itself",
       [&] { return Yield([&](auto& o) { return p->GetFirstInstance(o, IID_KORIPrdObject); }); },
       {S_OK, "bolt.1:KORIPrdObject"}},
      {"first instance as an instance",
       [&] { return Yield([&](auto& o) { return p->GetFirstInstance(o, IID_KORIPrdInstance); }); },
       {S_OK, "bolt.1:KORIPrdInstance"}},
      {"first instance lacking iid gives the query's code",
       [&] {
         // bolt.1 is a product instance and not a representation instance, so the query on itself
         // fails and its code is passed on.
         return Yield(
             [&](auto& o) { return p->GetFirstInstance(o, IID_KORIPLMClientCoreRepInstance); });
       },
       {E_NOINTERFACE, ""}},
      {"IsFirstInstance", [&] { return Boolean(p->IsFirstInstance()); }, {TRUE, ""}},
      {"IsVisualized", [&] { return Boolean(p->IsVisualized()); }, {TRUE, ""}},
  };
  RunTable(rows);
  for (KORBaseUnknown* start : {static_cast<KORBaseUnknown*>(nullptr), objectSentinel}) {
    KORIPrdIterator* startIterator = start ? iteratorSentinel : nullptr;
    const std::vector<Row> fixed = {
        {"GetAllMovableInstances",
         [&] {
           // arm is a real object, so the refusal does not stem from a null argument.
           return Keep(startIterator, [&](auto& o) {
             return p->GetAllMovableInstances(o, arm, IID_KORIPrdObject);
           });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetAllVisualizedInstances",
         [&] {
           return Keep(startIterator,
                       [&](auto& o) { return p->GetAllVisualizedInstances(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetBlockProduct",
         [&] {
           return Keep(start, [&](auto& o) { return p->GetBlockProduct(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetMovableProduct",
         [&] {
           return Keep(start, [&](auto& o) { return p->GetMovableProduct(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetAllFlexibleInstances",
         [&] {
           return Keep(startIterator, [&](auto& o) {
             // Called through the adapter class, but held to the same rule as the interface
             // operations: E_NOTIMPL and an unchanged pointer.
             return adapter->GetAllFlexibleInstances(o, arm, IID_KORIPrdObject);
           });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetFlexibleProduct",
         [&] {
           return Keep(start,
                       [&](auto& o) { return adapter->GetFlexibleProduct(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
    };
    // Runs once per start value, while the variables the rows refer to still exist.
    RunTable(fixed);
  }
}

}  // namespace
}  // namespace nav
