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

// Each row packs one adapter operation into a callable without arguments, the form FaultSweep
// takes. The lambdas drop the HRESULT because this test judges nothing but the sweep report;
// result codes are checked by the table test that follows.
TEST_F(NavigationFaults, HostErrorAtEveryCallLeaksNothing) {
  // Queried before the sweeps begin, so getting these interfaces is not part of any swept
  // operation. They must also outlive the table, because its closures keep raw pointers or
  // references to them.
  KORIPrdObject_var bolt1 = Prd("bolt.1"), bolt = Prd("bolt"), shape1 = Prd("shape.1");
  KORIPrdObject_var arm = Prd("arm"), other = Prd("other");
  KORIPrdInstance_var instance = PrdInstance("bolt.1");
  KORListValKORBaseUnknown_var contexts;
  contexts.Append(KORBaseUnknown_var(arm));
  KORTestKit::LogCapture quiet;
  // Builds the callable for operations that share the signature (out, iid), so a row needs just a
  // member pointer and a subject. The closure stores p as a raw pointer and takes no reference of
  // its own.
  auto object = [](HRESULT (KORIPrdObject::*op)(KORBaseUnknown*&, const IID&), KORIPrdObject* p) {
    return [op, p] {
      // A new holder on each run starts empty, so nothing handed back in one run is carried into
      // the next.
      KORHeldRef<KORBaseUnknown> out;
      (p->*op)(out.Out(), IID_KORIPrdObject);
    };
  };
  const struct {
    const char* name;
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
         // Starts null so that a call which hands back no iterator still leaves a valid argument
         // for Drain, which returns at once on null and otherwise reads the iterator to its end
         // and releases it.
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
         // The context searched is the subject itself. The row after this one searches other
         // instead, a reference that the fixture gives no instances.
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
         // Written out by hand because the object helper accepts members of KORIPrdObject, while
         // GetFirstInstance is called through KORIPrdInstance.
         KORHeldRef<KORBaseUnknown> out;
         instance->GetFirstInstance(out.Out(), IID_KORIPrdObject);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One sweep per row, with the report's own description printed when it is not Ok. EXPECT lets
    // the remaining operations run after a row has failed.
    const KORTestKit::SweepReport report = KORTestKit::FaultSweep(c.op);
    EXPECT_TRUE(report.Ok()) << report.Describe();
  }
}

// Each row breaks one thing, either a host operation or an interface of a component, then runs one
// adapter call and compares its code. The loop undoes the break before the next row, so rows stay
// independent of their order.
TEST_F(NavigationFaults, FailedHostCallsGiveTheTablesCodesAndLeakNothing) {
  KORIPrdObject_var bolt1 = Prd("bolt.1"), bolt = Prd("bolt"), shape1 = Prd("shape.1");
  // Left empty on purpose of the rows: the InContexts cases expect E_FAIL from the navigator step
  // even though there is no context to search.
  KORListValKORBaseUnknown_var contexts;
  KORComponent* bolt1Component = s.Get("bolt.1");
  KORComponent* boltComponent = s.Get("bolt");
  KORComponent* shape1Component = s.Get("shape.1");
  // Selects the adapter call in the switch below. A new value needs its own case there, or outcome
  // is compared without having been set.
  enum class Op { Father, Reference, AllInstances, InContexts };
  // A row fills either failing or the pair removedFrom and removed. The pair goes together: the
  // loop dereferences removed whenever removedFrom is set.
  struct Case {
    const char* name;
    KORIPrdObject* subject;
    Op op;
    const char* failing;        // host operation planned to fail, or null
    KORComponent* removedFrom;  // component that loses an interface, or null
    const IID* removed;
    // The text is empty in each row, meaning that the out pointer stayed null. For iterators this
    // differs from an iterator without items, which Drain writes as "[]".
    Outcome expected;
  };
  // The expected codes follow the step that breaks. Failing to reach the father or reference
  // entity gives E_INVALIDARG, failing to turn that entity into a modeler object gives
  // E_UNEXPECTED, and a missing navigator or iterator gives E_FAIL.
  const Case cases[] = {
      {"no implementation object",
       bolt1,
       Op::Father,
       "GetImpl",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"no specialized entity",
       bolt1,
       Op::Reference,
       nullptr,
       bolt1Component,
       &IID_KORIPLMClientCoreSpecializedEntity,
       {E_INVALIDARG, ""}},
      {"FindBaseEntity fails",
       bolt1,
       Op::Father,
       "KORIPLMClientCoreSpecializedEntity::FindBaseEntity",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"not a client-core instance",
       bolt1,
       Op::Reference,
       nullptr,
       bolt1Component,
       &IID_KORIPLMClientCoreInstance,
       {E_INVALIDARG, ""}},
      {"GetFatherEntity fails",
       bolt1,
       Op::Father,
       "KORIPLMClientCoreInstance::GetFatherEntity",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"GetReferenceEntity fails",
       bolt1,
       Op::Reference,
       "KORIPLMClientCoreInstance::GetReferenceEntity",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"QueryModelerObject fails",
       bolt1,
       Op::Father,
       "KORIPLMClientCoreEntity::QueryModelerObject",
       nullptr,
       nullptr,
       {E_UNEXPECTED, ""}},
      {"instance without navigator",
       bolt1,
       Op::AllInstances,
       nullptr,
       bolt1Component,
       &IID_KORIPrdNavigator,
       {E_FAIL, ""}},
      {"instance navigator yields no iterator",
       bolt1,
       Op::AllInstances,
       "KORIPrdNavigator::IterateAllInstances",
       nullptr,
       nullptr,
       {E_FAIL, ""}},
      {"instance in contexts without navigator",
       bolt1,
       Op::InContexts,
       nullptr,
       bolt1Component,
       &IID_KORIPrdNavigator,
       {E_FAIL, ""}},
      {"instance in contexts: no iterator",
       bolt1,
       Op::InContexts,
       "KORIPrdNavigator::IterateAllInstancesInContexts",
       nullptr,
       nullptr,
       {E_FAIL, ""}},
      {"reference without navigator",
       bolt,
       Op::InContexts,
       nullptr,
       boltComponent,
       &IID_KORIPrdNavigator,
       {E_FAIL, ""}},
      {"reference navigator yields no iterator",
       bolt,
       Op::AllInstances,
       "KORIPrdNavigator::IterateAllInstances",
       nullptr,
       nullptr,
       {E_FAIL, ""}},
      {"representation instance: no implementation object",
       shape1,
       Op::Reference,
       "GetImpl",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"representation instance: FindBaseEntity fails",
       shape1,
       Op::Father,
       "KORIPLMClientCoreSpecializedEntity::FindBaseEntity",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"representation instance: GetFatherEntity fails",
       shape1,
       Op::Father,
       "KORIPLMClientCoreRepInstance::GetFatherEntity",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"representation instance: GetReferenceEntity fails",
       shape1,
       Op::Reference,
       "KORIPLMClientCoreRepInstance::GetReferenceEntity",
       nullptr,
       nullptr,
       {E_INVALIDARG, ""}},
      {"representation instance: QueryModelerObject fails",
       shape1,
       Op::Reference,
       "KORIPLMClientCoreEntity::QueryModelerObject",
       nullptr,
       nullptr,
       {E_UNEXPECTED, ""}},
      {"representation instance: no specialized entity",
       shape1,
       Op::Father,
       nullptr,
       shape1Component,
       &IID_KORIPLMClientCoreSpecializedEntity,
       {E_INVALIDARG, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the fault is planned or the interface removed, and compared after both are
    // over, so the comparison spans the whole row.
    KORTestKit::RefSnapshot before;
    Outcome outcome;
    {
      // Lives in an inner block so that the trace has ended before the reference counts are
      // compared and before the next row starts its own.
      KORTestKit::HostTrace trace;
      // The planned code is E_UNEXPECTED in each row, so a row that expects E_INVALIDARG or E_FAIL
      // also shows that the adapter reports its own code and does not pass on the host's.
      if (c.failing) KORHostFaults::FailOperation(c.failing, E_UNEXPECTED);
      if (c.removedFrom) c.removedFrom->RemoveInterface(*c.removed);
      KORIPrdObject* p = c.subject;
      switch (c.op) {
        case Op::Father:
          // The auto& parameter becomes KORBaseUnknown*& under Yield and KORIPrdIterator*& under
          // YieldIterator, so both helpers take lambdas of the same shape.
          outcome = Yield([&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); });
          break;
        case Op::Reference:
          outcome = Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); });
          break;
        case Op::AllInstances:
          outcome =
              YieldIterator([&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
          break;
        case Op::InContexts:
          outcome = YieldIterator([&](auto& o) {
            return p->GetAllInstancesInContexts(&contexts, o, IID_KORIPrdObject);
          });
          break;
      }
      if (c.failing) {
        // Without this check, a misspelt operation name or a path that never makes the call could
        // pass for the wrong reason. It has to be asked while the trace is still alive.
        EXPECT_GT(KORHostFaults::CallsOf(c.failing), 0) << "the failure was not met";
      }
      // Later rows use the same components. The second row, for example, takes the specialized
      // entity interface from bolt.1, and the third needs it back to reach FindBaseEntity. The
      // check above is an EXPECT, so a failure there does not skip this step.
      if (c.removedFrom) c.removedFrom->RestoreInterface(*c.removed);
    }
    EXPECT_EQ(outcome, c.expected);
    EXPECT_EQ(before.ChangesSince(), "");
  }
  // The instance test of a missing reference is FALSE, and leaks nothing either.
  KORTestKit::RefSnapshot before;
  {
    KORTestKit::HostTrace trace;
    // IsAnInstanceOf answers with a boolean and has no code to report. In the fixture bolt.1 does
    // refer to bolt, so the FALSE comes from the failed lookup and not from a real mismatch.
    KORHostFaults::FailOperation("KORIPLMClientCoreInstance::GetReferenceEntity", E_UNEXPECTED);
    EXPECT_FALSE(bolt1->IsAnInstanceOf(bolt));
  }
  EXPECT_EQ(before.ChangesSince(), "");
}

}  // namespace
}  // namespace nav
