// The caller's interface identifier reaches the navigator: the items of every iterator
// that the adapters hand out come queried for it.
#include <gtest/gtest.h>

#include "KORIPrdProductChildren.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

// "id:Interface" of each item, then the iterator is released.
std::string ItemsAs(KORIPrdIterator* iterator) {
  // Takes over the caller's reference ahead of the null test, so both returns release it. Null
  // gives "no iterator", while an iterator without items gives "".
  KORIPrdIterator_var held(KORAttach, iterator);
  if (!iterator) return "no iterator";
  std::string items;
  KORBaseUnknown_var item;
  while (SUCCEEDED(iterator->Next(item)) && !!item) {
    const KORPSObject* ps = KORPSObject::Of(item);
    items += (items.empty() ? "" : ",") + (ps ? ps->Id() : std::string("?")) + ":" + item->IsA();
    // Drops the item before the next call, so an old one cannot be read again if Next succeeds
    // without setting it.
    item.Clear();
  }
  return items;
}

using NavigatorIid = Navigation;

// The subjects are mostly held as KORIPrdObject while the calls ask for KORIPrdInstance. An
// adapter that put its own identifier in place of the caller's would show up in the interface part
// of each item.
TEST_F(NavigatorIid, IteratorsYieldTheCallersInterface) {
  KORListValKORBaseUnknown_var inArm;
  // With arm as the one context, bolt.3 drops out because it sits under root, leaving bolt.1 and
  // bolt.2.
  inArm.Append(KORBaseUnknown_var(s.Get("arm")));
  KORIPrdProductChildren_var children(s.Get("arm"));
  ASSERT_FALSE(!children);
  const struct {
    const char* name;
    std::function<HRESULT(KORIPrdIterator*&)> call;
    const char* items;
  } cases[] = {
      {"all instances",
       [&](KORIPrdIterator*& out) {
         return Prd("bolt.1")->GetAllInstances(out, IID_KORIPrdInstance);
       },
       "bolt.1:KORIPrdInstance,bolt.2:KORIPrdInstance,bolt.3:KORIPrdInstance"},
      {"instances in contexts",
       [&](KORIPrdIterator*& out) {
         return Prd("bolt")->GetAllInstancesInContexts(&inArm, out, IID_KORIPrdInstance);
       },
       "bolt.1:KORIPrdInstance,bolt.2:KORIPrdInstance"},
      {"visualized children",
       [&](KORIPrdIterator*& out) {
         return children->GetAllVisualizedChildren(out, IID_KORIPrdInstance);
       },
       "bolt.1:KORIPrdInstance,bolt.2:KORIPrdInstance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORTestKit::RefSnapshot before;
    KORIPrdIterator* out = nullptr;
    EXPECT_EQ(c.call(out), S_OK);
    // ItemsAs also releases the iterator, so it has to run before the reference counts are
    // compared.
    EXPECT_EQ(ItemsAs(out), c.items);
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

}  // namespace
}  // namespace nav
