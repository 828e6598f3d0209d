// Host errors at every host call, and host calls that fail with a result code: the
// adapters release everything they obtained and report what their failure tables say.
#include <gtest/gtest.h>

#include "KORHostFaults.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORIPLMClientCoreSpecializedEntity.h"
#include "KORIPrdNavigator.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

using NavigationFaults = Navigation;

TEST_F(NavigationFaults, HostErrorAtEveryCallLeaksNothing) {
  // All handles are fetched before the sweeps start, so the host calls that fetch them are not
  // among those made to fail.
  KORIPrdObject_var bolt1 = Prd("bolt.1"), bolt = Prd("bolt"), shape1 = Prd("shape.1");
  KORIPrdObject_var arm = Prd("arm"), other = Prd("other");
  KORIPrdInstance_var instance = PrdInstance("bolt.1");
  KORListValKORBaseUnknown_var contexts;
  contexts.Append(KORBaseUnknown_var(arm));
  KORTestKit::LogCapture quiet;
  // Binds one of the three operations that share this signature to an object. The closure keeps a
  // plain pointer, so the handles above must outlive the sweeps.
  auto object = [](HRESULT (KORIPrdObject::*op)(KORBaseUnknown*&, const IID&), KORIPrdObject* p) {
    return [op, p] {
      // Declared inside the closure, so each run starts with an empty holder and gives up what it
      // received before the run ends.
      KORHeldRef<KORBaseUnknown> out;
      (p->*op)(out.Out(), IID_KORIPrdObject);
    };
  };
  const struct {
    const char* name;
    // Type-erased so that closures of different types fit in one table. An operation must be
    // repeatable, because the sweep runs it with errors at different host calls.
    std::function<void()> op;
  } cases[] = {
      {"instance GetFatherProduct", object(&KORIPrdObject::GetFatherProduct, bolt1)},
      {"instance GetRootFather", object(&KORIPrdObject::GetRootFather, bolt1)},
      {"instance GetReferenceObject", object(&KORIPrdObject::GetReferenceObject, bolt1)},
      {"instance FindInstance",
       [&] {
         KORHeldRef<KORBaseUnknown> out;
         bolt1->FindInstance(arm, out.Out(), IID_KORIPrdObject);
       }},
      {"instance GetAllInstances",
       [&] {
         // Starts null, and the result code is dropped: Drain also runs after a call that returned
         // a failure, with whatever that call left in out.
         KORIPrdIterator* out = nullptr;
         bolt1->GetAllInstances(out, IID_KORIPrdObject);
         Drain(out);
       }},
      {"instance GetAllInstancesInContexts",
       [&] {
         KORIPrdIterator* out = nullptr;
         bolt1->GetAllInstancesInContexts(&contexts, out, IID_KORIPrdObject);
         Drain(out);
       }},
      {"instance IsAnInstanceOf", [&] { bolt1->IsAnInstanceOf(bolt); }},
      {"reference GetRootFather", object(&KORIPrdObject::GetRootFather, bolt)},
      {"reference GetReferenceObject", object(&KORIPrdObject::GetReferenceObject, bolt)},
      {"reference FindInstance in itself",
       [&] {
         KORHeldRef<KORBaseUnknown> out;
         bolt->FindInstance(bolt, out.Out(), IID_KORIPrdObject);
       }},
      {"reference FindInstance elsewhere",
       [&] {
         KORHeldRef<KORBaseUnknown> out;
         bolt->FindInstance(other, out.Out(), IID_KORIPrdObject);
       }},
      {"reference GetAllInstances",
       [&] {
         KORIPrdIterator* out = nullptr;
         bolt->GetAllInstances(out, IID_KORIPrdObject);
         Drain(out);
       }},
      {"reference GetAllInstancesInContexts",
       [&] {
         KORIPrdIterator* out = nullptr;
         bolt->GetAllInstancesInContexts(&contexts, out, IID_KORIPrdObject);
         Drain(out);
       }},
      {"representation instance GetFatherProduct",
       object(&KORIPrdObject::GetFatherProduct, shape1)},
      {"representation instance GetRootFather", object(&KORIPrdObject::GetRootFather, shape1)},
      {"representation instance GetReferenceObject",
       object(&KORIPrdObject::GetReferenceObject, shape1)},
      {"product instance GetFirstInstance",
       [&] {
         KORHeldRef<KORBaseUnknown> out;
         instance->GetFirstInstance(out.Out(), IID_KORIPrdObject);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each operation gets a sweep and a report of its own, so a leak is pinned to the case named
    // in the trace.
    const KORTestKit::SweepReport report = KORTestKit::FaultSweep(c.op);
    EXPECT_TRUE(report.Ok()) << report.Describe();
  }
}

TEST_F(NavigationFaults, FailedHostCallsGiveTheTablesCodesAndLeakNothing) {
  KORIPrdObject_var bolt1 = Prd("bolt.1"), bolt = Prd("bolt");
  KORListValKORBaseUnknown_var contexts;
  // The values index opNames, so both lists must keep the same order.
  enum Op { kFather, kReference, kAllInstances, kInContexts };
  static const char* const opNames[] = {"GetFatherProduct", "GetReferenceObject", "GetAllInstances",
                                        "GetAllInstancesInContexts"};
  const char *inst = "bolt.1", *ref = "bolt", *rep = "shape.1";
  // The table stores the addresses of these three, so they must live as long as the rows do.
  const Asked specialized = As<KORIPLMClientCoreSpecializedEntity>();
  const Asked clientInstance = As<KORIPLMClientCoreInstance>();
  const Asked navigator = As<KORIPrdNavigator>();
  // A host operation planned to fail with E_UNEXPECTED, or an interface that the
  // subject's component loses for the call.
  struct Case {
    const char* subject;
    Op op;
    // Each row sets either failing or removed and leaves the other null. The trace text below
    // depends on this: it reads removed->name whenever failing is null.
    const char* failing;
    const Asked* removed;
    HRESULT expected;
  };
  // The planned E_UNEXPECTED comes back unchanged only from QueryModelerObject. Failures on the
  // way to the father or reference entity become E_INVALIDARG, and those of the navigator become
  // E_FAIL, the same code as when the navigator interface is absent.
  const Case cases[] = {
      {inst, kFather, "GetImpl", nullptr, E_INVALIDARG},
      {inst, kReference, nullptr, &specialized, E_INVALIDARG},
      {inst, kFather, "KORIPLMClientCoreSpecializedEntity::FindBaseEntity", nullptr, E_INVALIDARG},
      {inst, kReference, nullptr, &clientInstance, E_INVALIDARG},
      {inst, kFather, "KORIPLMClientCoreInstance::GetFatherEntity", nullptr, E_INVALIDARG},
      {inst, kReference, "KORIPLMClientCoreInstance::GetReferenceEntity", nullptr, E_INVALIDARG},
      {inst, kFather, "KORIPLMClientCoreEntity::QueryModelerObject", nullptr, E_UNEXPECTED},
      {inst, kAllInstances, nullptr, &navigator, E_FAIL},
      {inst, kAllInstances, "KORIPrdNavigator::IterateAllInstances", nullptr, E_FAIL},
      {inst, kInContexts, nullptr, &navigator, E_FAIL},
      {inst, kInContexts, "KORIPrdNavigator::IterateAllInstancesInContexts", nullptr, E_FAIL},
      {ref, kInContexts, nullptr, &navigator, E_FAIL},
      {ref, kAllInstances, "KORIPrdNavigator::IterateAllInstances", nullptr, E_FAIL},
      {rep, kReference, "GetImpl", nullptr, E_INVALIDARG},
      {rep, kFather, "KORIPLMClientCoreSpecializedEntity::FindBaseEntity", nullptr, E_INVALIDARG},
      {rep, kFather, "KORIPLMClientCoreRepInstance::GetFatherEntity", nullptr, E_INVALIDARG},
      {rep, kReference, "KORIPLMClientCoreRepInstance::GetReferenceEntity", nullptr, E_INVALIDARG},
      {rep, kReference, "KORIPLMClientCoreEntity::QueryModelerObject", nullptr, E_UNEXPECTED},
      {rep, kFather, nullptr, &specialized, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(opNames[c.op]) + " of " + c.subject +
                 (c.failing ? std::string(", ") + c.failing + " failing"
                            : std::string(" without ") + c.removed->name));
    // Fetched before the snapshot, so this handle's own reference is not counted as a change, and
    // before any interface is removed, so only what the operation itself asks for can be missing.
    KORIPrdObject_var subject = Prd(c.subject);
    KORComponent* component = s.Get(c.subject);
    KORTestKit::RefSnapshot before;
    // Lives outside the block so that it can be compared once the trace has ended and the
    // component has its interface back.
    Outcome outcome;
    {
      KORTestKit::HostTrace trace;
      // Planned after the trace opens, and its calls are counted before the trace closes.
      if (c.failing) KORHostFaults::FailOperation(c.failing, E_UNEXPECTED);
      if (c.removed) component->RemoveInterface(*c.removed->iid);
      KORIPrdObject* p = subject;
      switch (c.op) {
        case kFather:
          outcome = Yield([&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); });
          break;
        case kReference:
          outcome = Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); });
          break;
        case kAllInstances:
          outcome =
              YieldIterator([&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
          break;
        case kInContexts:
          outcome = YieldIterator([&](auto& o) {
            // The list stays empty in this test, while the sweep above passes one that holds arm;
            // the rows here are about the navigator failing, not about the contexts.
            return p->GetAllInstancesInContexts(&contexts, o, IID_KORIPrdObject);
          });
          break;
      }
      // Many rows expect the same code, so the code alone does not prove that the planned failure
      // caused it. A GetFatherEntity row could get E_INVALIDARG from an earlier step; the count
      // shows that the named operation was reached.
      if (c.failing) {
        EXPECT_GT(KORHostFaults::CallsOf(c.failing), 0) << "the failure was not met";
      }
      // Rows share the fixture's components. If bolt.1 stayed without the specialized entity after
      // the second row, the third could not reach FindBaseEntity on it and its call count would be
      // 0.
      if (c.removed) component->RestoreInterface(*c.removed->iid);
    }
    EXPECT_EQ(outcome, (Outcome{c.expected, ""}));
    // Taken after the block, when the trace is gone and the interface is back, so a difference
    // here comes from references the operation kept.
    EXPECT_EQ(before.ChangesSince(), "");
  }
  // The instance test of a missing reference is FALSE, and leaks nothing either.
  KORTestKit::RefSnapshot before;
  {
    KORTestKit::HostTrace trace;
    // IsAnInstanceOf hands back only a truth value, so this failure has no result code to show up
    // in and is checked apart from the table.
    KORHostFaults::FailOperation("KORIPLMClientCoreInstance::GetReferenceEntity", E_UNEXPECTED);
    EXPECT_FALSE(bolt1->IsAnInstanceOf(bolt));
  }
  EXPECT_EQ(before.ChangesSince(), "");
}

}  // namespace
}  // namespace nav
