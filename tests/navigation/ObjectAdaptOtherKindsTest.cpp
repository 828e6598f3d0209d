// The reference, representation instance and representation reference adapters.
#include <gtest/gtest.h>

#include "KORHostFaults.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORPhyPrdObjectAdaptForRepInst.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

using ReferenceAdapter = Navigation;
using RepInstanceAdapter = Navigation;
using RepReferenceAdapter = Navigation;

// The aliases all name the Navigation fixture, so the suites share its setup under separate names.
// That is also what lets three tests in this file be called BehaviourTable without a clash.
TEST_F(ReferenceAdapter, BehaviourTable) {
  KORIPrdObject_var bolt = Prd("bolt"), arm = Prd("arm"), bolt1 = Prd("bolt.1");
  // Borrowed from bolt, which stays in scope until the rows have run.
  KORIPrdObject* p = bolt;
  KORListValKORBaseUnknown_var inArm;
  inArm.Append(KORBaseUnknown_var(arm));
  const std::vector<Row> rows = {
      {"no father: E_FAIL, a set pointer untouched",
       [&] {
         // A product reference has no father whatever the caller passes: the code is E_FAIL
         // although the pointer is set, where the instance adapter would answer E_INVALIDARG.
         return Keep(objectSentinel,
                     [&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); });
       },
       {E_FAIL, "untouched"}},
      {"root father is itself",
       [&] { return Yield([&](auto& o) { return p->GetRootFather(o, IID_KORIPrdObject); }); },
       {S_OK, "bolt:KORIPrdObject"}},
      {"root father for another iid",
       [&] {
         // The object returns itself, but through the interface asked for, so even this trivial
         // answer goes through a query that can fail, as the next row shows.
         return Yield([&](auto& o) { return p->GetRootFather(o, IID_KORIPLMClientCoreEntity); });
       },
       {S_OK, "bolt:KORIPLMClientCoreEntity"}},
      {"root father lacking iid gives the query's code",
       [&] { return Yield([&](auto& o) { return p->GetRootFather(o, IID_KORIPrdInstance); }); },
       {E_NOINTERFACE, ""}},
      {"reference is itself",
       [&] { return Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); }); },
       {S_OK, "bolt:KORIPrdObject"}},
      {"reference lacking iid",
       [&] {
         // Asking a reference for its reference is the same self query: bolt has no
         // KORIPrdInstance, so the query's own code comes back.
         return Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdInstance); });
       },
       {E_NOINTERFACE, ""}},
      {"IsReference", [&] { return Boolean(p->IsReference()); }, {TRUE, ""}},
      {"IsRoot", [&] { return Boolean(p->IsRoot()); }, {TRUE, ""}},
      {"FindInstance in itself is itself",
       [&] {
         // The context is compared with the object itself. Only bolt in bolt succeeds; arm, which
         // contains instances of bolt, and bolt.1 both give E_FAIL in the rows that follow.
         return Yield(
             [&](auto& o) { return p->FindInstance(bolt, o, IID_KORIPLMClientCoreEntity); });
       },
       {S_OK, "bolt:KORIPLMClientCoreEntity"}},
      {"FindInstance in another object",
       [&] { return Yield([&](auto& o) { return p->FindInstance(arm, o, IID_KORIPrdObject); }); },
       {E_FAIL, ""}},
      {"FindInstance in one of its own instances",
       [&] { return Yield([&](auto& o) { return p->FindInstance(bolt1, o, IID_KORIPrdObject); }); },
       {E_FAIL, ""}},
      {"FindInstance: null context",
       [&] {
         return Yield([&](auto& o) { return p->FindInstance(nullptr, o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, ""}},
      {"FindInstance: set out pointer",
       [&] {
         // bolt would be found in itself, so the set pointer alone causes the refusal.
         return Keep(objectSentinel,
                     [&](auto& o) { return p->FindInstance(bolt, o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"GetInstances is E_NOTIMPL",
       [&] {
         // Differs from the instance adapter, which returns E_FAIL for the same operation. Callers
         // that compare codes see the two kinds apart.
         return Keep(iteratorSentinel,
                     [&](auto& o) { return p->GetInstances(o, IID_KORIPrdObject); });
       },
       {E_NOTIMPL, "untouched"}},
      {"all instances",
       [&] {
         // Same three instances as when bolt.1 is asked, because an instance answers for its
         // reference and here the reference is asked directly.
         return YieldIterator([&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
       },
       {S_OK, "[bolt.1,bolt.2,bolt.3]"}},
      {"instances in the arm",
       [&] {
         // The context filter applies here as well: bolt.3 lies outside arm, which leaves two of
         // the three.
         return YieldIterator(
             [&](auto& o) { return p->GetAllInstancesInContexts(&inArm, o, IID_KORIPrdObject); });
       },
       {S_OK, "[bolt.1,bolt.2]"}},
      {"all instances: set out pointer",
       [&] {
         return Keep(iteratorSentinel,
                     [&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"in contexts: null list",
       [&] {
         // The out pointer is null and so acceptable, which leaves the null list as the only
         // reason for the refusal.
         return YieldIterator(
             [&](auto& o) { return p->GetAllInstancesInContexts(nullptr, o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, ""}},
      {"no instance of itself", [&] { return Boolean(p->IsAnInstanceOf(bolt)); }, {FALSE, ""}},
      {"no instance of nothing", [&] { return Boolean(p->IsAnInstanceOf(nullptr)); }, {FALSE, ""}},
  };
  RunTable(rows);
}

// shape.1 sits in bolt and its representation reference is shape. Note that IsAnInstanceOf(shape)
// is FALSE even though GetReferenceObject returns shape, so neither answer may be derived from the
// other for this kind.
TEST_F(RepInstanceAdapter, BehaviourTable) {
  KORIPrdObject_var shape1 = Prd("shape.1"), shape = Prd("shape"), bolt = Prd("bolt");
  KORIPrdObject* p = shape1;
  KORListValKORBaseUnknown_var contexts;
  contexts.Append(KORBaseUnknown_var(bolt));
  const std::vector<Row> rows = {
      {"father",
       [&] { return Yield([&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); }); },
       {S_OK, "bolt:KORIPrdObject"}},
      {"root father is the father",
       [&] {
         // One level up is as far as this goes: the root father is bolt, the same object the
         // father row gives, here through another interface.
         return Yield([&](auto& o) { return p->GetRootFather(o, IID_KORIPLMClientCoreEntity); });
       },
       {S_OK, "bolt:KORIPLMClientCoreEntity"}},
      {"representation reference",
       [&] { return Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); }); },
       {S_OK, "shape:KORIPrdObject"}},
      {"reference lacking iid",
       [&] {
         return Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdInstance); });
       },
       {E_NOINTERFACE, ""}},
      {"father: set out pointer",
       [&] {
         // Father, root father and reference are the operations this adapter carries out, and
         // these three do check the out pointer.
         return Keep(objectSentinel,
                     [&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"root father: set out pointer",
       [&] {
         return Keep(objectSentinel,
                     [&](auto& o) { return p->GetRootFather(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"reference: set out pointer",
       [&] {
         return Keep(objectSentinel,
                     [&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"IsReference", [&] { return Boolean(p->IsReference()); }, {FALSE, ""}},
      {"IsRoot", [&] { return Boolean(p->IsRoot()); }, {FALSE, ""}},
      {"FindInstance",
       [&] {
         // The pointer is set here too, yet the code is E_NOTIMPL and not E_INVALIDARG: an
         // operation this adapter does not offer refuses without judging its arguments.
         return Keep(objectSentinel,
                     [&](auto& o) { return p->FindInstance(bolt, o, IID_KORIPrdObject); });
       },
       {E_NOTIMPL, "untouched"}},
      {"GetInstances",
       [&] {
         return Keep(iteratorSentinel,
                     [&](auto& o) { return p->GetInstances(o, IID_KORIPrdObject); });
       },
       {E_NOTIMPL, "untouched"}},
      {"GetAllInstances",
       [&] {
         return Keep(iteratorSentinel,
                     [&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
       },
       {E_NOTIMPL, "untouched"}},
      {"GetAllInstancesInContexts",
       [&] {
         // The list is valid and holds bolt, so the refusal cannot be put down to a null or empty
         // list.
         return Keep(iteratorSentinel, [&](auto& o) {
           return p->GetAllInstancesInContexts(&contexts, o, IID_KORIPrdObject);
         });
       },
       {E_NOTIMPL, "untouched"}},
      {"no instance of its representation",
       [&] { return Boolean(p->IsAnInstanceOf(shape)); },
       {FALSE, ""}},
      {"no instance of a reference", [&] { return Boolean(p->IsAnInstanceOf(bolt)); }, {FALSE, ""}},
      {"no instance of nothing", [&] { return Boolean(p->IsAnInstanceOf(nullptr)); }, {FALSE, ""}},
  };
  RunTable(rows);
}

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

TEST_F(RepReferenceAdapter, BehaviourTable) {
  KORIPrdObject_var shape = Prd("shape"), bolt = Prd("bolt");
  KORIPrdObject* p = shape;
  KORListValKORBaseUnknown_var contexts;
  contexts.Append(KORBaseUnknown_var(bolt));
  // Every operation with an out pointer refuses and leaves it as it was, null or set.
  for (KORBaseUnknown* start : {static_cast<KORBaseUnknown*>(nullptr), objectSentinel}) {
    // Keeps the two start values in step: the first pass uses null for objects and iterators, the
    // second the two sentinels.
    KORIPrdIterator* startIterator = start ? iteratorSentinel : nullptr;
    // The rows are rebuilt in each pass because their lambdas refer to the loop's start values.
    // IsReference is FALSE while IsRoot is TRUE, so being a root does not imply being a product
    // reference.
    const std::vector<Row> rows = {
        {"GetFatherProduct",
         [&] {
           // Keep is used for the null pass as well, where "untouched" means that the pointer is
           // still null.
           return Keep(start, [&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetRootFather",
         [&] {
           return Keep(start, [&](auto& o) { return p->GetRootFather(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetReferenceObject",
         [&] {
           return Keep(start, [&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"FindInstance",
         [&] {
           // A product reference finds itself when it is its own context; a representation
           // reference refuses the same request.
           return Keep(start,
                       [&](auto& o) { return p->FindInstance(shape, o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetInstances",
         [&] {
           return Keep(startIterator,
                       [&](auto& o) { return p->GetInstances(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetAllInstances",
         [&] {
           return Keep(startIterator,
                       [&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
         },
         {E_NOTIMPL, "untouched"}},
        {"GetAllInstancesInContexts",
         [&] {
           // A non-null list with one entry, so that even complete arguments lead to E_NOTIMPL.
           return Keep(startIterator, [&](auto& o) {
             return p->GetAllInstancesInContexts(&contexts, o, IID_KORIPrdObject);
           });
         },
         {E_NOTIMPL, "untouched"}},
        {"IsReference", [&] { return Boolean(p->IsReference()); }, {FALSE, ""}},
        {"IsRoot", [&] { return Boolean(p->IsRoot()); }, {TRUE, ""}},
        {"IsAnInstanceOf itself", [&] { return Boolean(p->IsAnInstanceOf(shape)); }, {FALSE, ""}},
        {"IsAnInstanceOf nothing",
         [&] { return Boolean(p->IsAnInstanceOf(nullptr)); },
         {FALSE, ""}},
    };
    // Must stay inside the loop, since start and startIterator end with each pass.
    RunTable(rows);
  }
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
