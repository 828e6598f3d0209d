// The representation instance and representation reference adapters beyond the table of
// the four kinds: overrides, missing client-core views, calls that ask the host nothing.
#include <gtest/gtest.h>

#include "KORHostFaults.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORPhyPrdObjectAdaptForRepInst.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

using RepInstanceAdapter = Navigation;
using RepReferenceAdapter = Navigation;

// A representation instance adapter whose father is a fixed object.
class RedirectedRepInstance : public KORPhyPrdObjectAdaptForRepInst {
 public:
  // Shared by all objects of the class and not counted as a reference; a test sets it before it
  // asks for a father.
  static KORBaseUnknown* fatherAnswer;
  KORUnicodeString GetBaseTypeName() const override { return "PLMCoreRepInstance"; }
  HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) override {
    // Ignores the component's own father, so a caller inside the adapter that returns this object
    // must have gone through the virtual method.
    return QueryInto(fatherAnswer, iid, father);
  }
};
KORBaseUnknown* RedirectedRepInstance::fatherAnswer = nullptr;

class WrongBaseTypeRepInstance : public KORPhyPrdObjectAdaptForRepInst {
 public:
  // Names the instance base type for a component that is a representation instance, so the
  // inherited lookup of the base entity finds nothing.
  KORUnicodeString GetBaseTypeName() const override { return "PLMCoreInstance"; }
};

TEST_F(RepInstanceAdapter, RootFatherFollowsAnOverrideOfTheFather) {
  KORExtensionDictionary::DeclareType("NavRedirectedRepInstance", "VltRepresentationInstance");
  KORExtensionDictionary::Install("NavRedirectedRepInstance", IID_KORIPrdObject,
                                  &KORCreateExtension<RedirectedRepInstance>);
  // The component is added under arm, while the override answers other, which keeps the two
  // possible results distinct.
  s.Session().AddRepInstance("odd.shape", "NavRedirectedRepInstance", "odd", "arm", "shape");
  RedirectedRepInstance::fatherAnswer = s.Get("other");
  KORIPrdObject_var odd = Prd("odd.shape");
  // GetRootFather is inherited. If it read the structure itself it would return arm; other shows
  // that it relies on the overridden GetFatherProduct.
  EXPECT_EQ(Yield([&](auto& o) { return odd->GetRootFather(o, IID_KORIPrdObject); }),
            (Outcome{S_OK, "other:KORIPrdObject"}));
}

// Covers two separate ways to fail with the same code: a base type name that matches nothing, then
// a correct base entity without the interface that the lookups need.
TEST_F(RepInstanceAdapter, WithoutItsBaseEntityOrClientCoreViewItFindsNothing) {
  KORExtensionDictionary::DeclareType("NavWrongBaseRepInstance", "VltRepresentationInstance");
  KORExtensionDictionary::Install("NavWrongBaseRepInstance", IID_KORIPrdObject,
                                  &KORCreateExtension<WrongBaseTypeRepInstance>);
  s.Session().AddRepInstance("wrong.shape", "NavWrongBaseRepInstance", "w", "arm", "shape");
  KORIPrdObject_var wrong = Prd("wrong.shape");
  KORIPrdObject_var shape1 = Prd("shape.1");
  KORComponent* shape1Component = s.Get("shape.1");
  // Taken after both handles and the component pointer, so that only the calls under test can
  // change the counts.
  KORTestKit::RefSnapshot before;
  // The null out pointer is valid, so E_INVALIDARG stands for the base entity that was not found.
  EXPECT_EQ(Yield([&](auto& o) { return wrong->GetFatherProduct(o, IID_KORIPrdObject); }),
            (Outcome{E_INVALIDARG, ""}));
  EXPECT_EQ(Yield([&](auto& o) { return wrong->GetReferenceObject(o, IID_KORIPrdObject); }),
            (Outcome{E_INVALIDARG, ""}));
  // A base entity that is no client-core representation instance.
  shape1Component->RemoveInterface(IID_KORIPLMClientCoreRepInstance);
  // In the table this call gives bolt with S_OK, so the removed interface is the only cause of the
  // failure.
  EXPECT_EQ(Yield([&](auto& o) { return shape1->GetFatherProduct(o, IID_KORIPrdObject); }),
            (Outcome{E_INVALIDARG, ""}));
  EXPECT_EQ(Yield([&](auto& o) { return shape1->GetReferenceObject(o, IID_KORIPrdObject); }),
            (Outcome{E_INVALIDARG, ""}));
  // Reached even when a check above fails, as those are EXPECT and not ASSERT. The component
  // therefore gets its interface back before the counts are compared.
  shape1Component->RestoreInterface(IID_KORIPLMClientCoreRepInstance);
  // Four failing calls lie between snapshot and comparison, so this checks that the early exits
  // also give back what they took.
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(RepReferenceAdapter, RefusesWithoutAskingTheHost) {
  KORIPrdObject_var shape = Prd("shape");
  // Begins after shape is fetched, because that fetch may itself involve the host.
  KORTestKit::HostTrace trace;
  // Both out pointers are null and the list below is not, so no argument check could stop a call
  // before it reached the host.
  KORBaseUnknown* out = nullptr;
  KORIPrdIterator* iterator = nullptr;
  KORListValKORBaseUnknown_var contexts;
  // The return codes are dropped because the table above checks them; what counts here is the
  // trace alone.
  shape->GetFatherProduct(out, IID_KORIPrdObject);
  shape->GetRootFather(out, IID_KORIPrdObject);
  shape->GetReferenceObject(out, IID_KORIPrdObject);
  shape->FindInstance(shape, out, IID_KORIPrdObject);
  shape->GetAllInstances(iterator, IID_KORIPrdObject);
  shape->GetAllInstancesInContexts(&contexts, iterator, IID_KORIPrdObject);
  shape->IsAnInstanceOf(shape);
  // Compares the whole trace and not the count of one named operation, so a host call of whatever
  // name makes this fail.
  EXPECT_EQ(KORHostFaults::CallTrace(), "");
}

}  // namespace
}  // namespace nav
