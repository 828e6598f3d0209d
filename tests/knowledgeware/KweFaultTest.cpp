// A host error at every host call of every knowledgeware operation: it comes out
// unchanged and nothing leaks.
#include <gtest/gtest.h>

#include <functional>

#include "KORGlobalFunctions.h"
#include "KORILiteralsRoot.h"
#include "KnowledgewareFixture.h"

namespace kwe {
namespace {

using KnowledgewareFaults = Knowledgeware;

// Handles and values are obtained before the sweep, so a closure in the table holds just the call
// under test, and FaultSweep gets one closure at a time.
TEST_F(KnowledgewareFaults, HostErrorAtEveryCallLeaksNothing) {
  KORHeldRef<RecordingVisitor> visitor(KORAttach, new RecordingVisitor);
  // Refuses its second visit. Four instances lie under arm, so the walk with this visitor is cut
  // off while children remain.
  KORHeldRef<RecordingVisitor> refusing(KORAttach, new RecordingVisitor(2));
  KORIParmPublisher_var open = Publisher("open.1"), shape = Publisher("shape");
  // An unchecked downcast, which holds because KweOpenInstance is installed with
  // OpenInstanceAdaptor. The raw pointer borrows from open, which has to stay alive until the loop
  // ends.
  OpenInstanceAdaptor* instance = static_cast<OpenInstanceAdaptor*>(open.Get());
  KOREPrdKweInstanceAdaptorForRepRef* repRef =
      static_cast<KOREPrdKweInstanceAdaptorForRepRef*>(shape.Get());
  KORIValue_var fixed = KORGlobalFunctions::NewValue(KORPSValue::OfBoolean(true));
  // The closure copies the publisher handle and so keeps the adaptor alive, but it holds the
  // visitor as a raw pointer, which has to outlive the table.
  auto walk = [&](const char* id, int recursive, RecordingVisitor* v) {
    KORIParmPublisher_var publisher = Publisher(id);
    return [publisher, recursive, v] {
      v->Forget();
      publisher->VisitChildren(v, recursive);
    };
  };
  auto owner = [&](const char* id) {
    KORIParmPublisher_var publisher = Publisher(id);
    return [publisher] {
      // GetOwner hands back a reference that the caller owns. Attaching it releases it when the
      // closure returns; otherwise the test itself would leak.
      KORHeldRef<KORIInstance> held(
          KORAttach, static_cast<KORKweInstanceAdapter*>(publisher.Get())->GetOwner());
    };
  };
  auto root = [&](const char* id) {
    KORILiteralsRoot_var literals(s.Get(id));
    return [literals] { KORIParmPublisher_var r = literals->GetRoot(); };
  };
  const struct {
    const char* name;
    std::function<void()> op;
  } cases[] = {
      {"instance walk", walk("bolt.1", 0, visitor.Get())},
      {"instance recursive walk", walk("bolt.1", 1, visitor.Get())},
      {"reference walk", walk("arm", 0, visitor.Get())},
      {"reference walk stopped early", walk("arm", 0, refusing.Get())},
      {"reference recursive walk", walk("arm", 1, visitor.Get())},
      {"representation instance walk", walk("shape.1", 0, visitor.Get())},
      {"representation instance recursive walk", walk("shape.1", 1, visitor.Get())},
      {"representation reference walk", walk("shape", 0, visitor.Get())},
      {"representation reference recursive walk", walk("shape", 1, visitor.Get())},
      {"instance owner", owner("bolt.1")},
      {"representation instance owner", owner("shape.1")},
      {"supported types",
       [&] {
         // A new list per run, so types appended by one run are not there for the next.
         KORListValKORIType_var types;
         instance->ListSupportedTypesInternal(types);
       }},
      {"delegated valuation",
       [&] { instance->DelegateAttributeValuation("V_IsFixedInstance", fixed); }},
      {"representation reference SetValueInternal",
       [&] { repRef->SetValueInternal("Mass", fixed); }},
      {"literals root of an instance", root("bolt.1")},
      {"literals root of a reference", root("bolt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KORTestKit::SweepReport report = KORTestKit::FaultSweep(c.op);
    EXPECT_TRUE(report.Ok()) << report.Describe();
  }
}

}  // namespace
}  // namespace kwe
