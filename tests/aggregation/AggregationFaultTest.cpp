// Host errors at every host call of every aggregation operation: each comes out
// unchanged and leaves every reference count where it was.
#include <gtest/gtest.h>

#include <functional>

#include "AggregationFixture.h"
#include "KORIMovable.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORMathTransformation.h"

namespace agg {
namespace {

using AggregationFaults = Aggregation;

TEST_F(AggregationFaults, HostErrorAtEveryCallLeaksNothing) {
  // These smart pointers hold the interfaces for the whole test. The operations below capture only
  // raw pointers, so the smart pointers must outlive the sweep.
  KORIPrdProductChildren_var P = Children("P"), a1 = Children("a.1"), b2 = Children("b.2");
  KORIPrdProductChildren_var W = Children("W"), w1Children = Children("w.1");
  KORIPLMProducts_var a1Products = Products("a.1"), b1Products = Products("b.1"), A = Products("A");
  KORIPLMNavEntityPosition_var w1 = KORIPLMNavEntityPosition_var(s.Get("w.1"));
  KORIMovable_var w1Movable(s.Get("w.1"));
  auto references = [](KORIPrdProductChildren* c) {
    return [c] {
      // The list is local to the operation, so whatever it holds is given back before the
      // operation returns.
      KORListValKORBaseUnknown_var list;
      c->GetAllChildrenReferences(list);
    };
  };
  auto firstInstances = [](KORIPrdProductChildren* c) {
    return [c] {
      KORListValKORBaseUnknown_var list;
      c->GetAllChildrenFirstInstances(list);
    };
  };
  auto iterator = [](KORIPLMProducts* p, unsigned char flag) {
    return [p, flag] {
      // Starts as null because a failing Iterator may leave it unset; Drain accepts null and
      // otherwise takes over and releases the iterator.
      KORIPrdIterator* out = nullptr;
      p->Iterator(out, IID_KORIPrdObject, flag);
      Drain(out);
    };
  };
  auto visualized = [](KORIPrdProductChildren* c) {
    return [c] {
      KORIPrdIterator* out = nullptr;
      c->GetAllVisualizedChildren(out, IID_KORIPrdObject);
      Drain(out);
    };
  };
  // Returns three operations in a fixed order: Count, GetProductByName, Iterator. The case table
  // picks them by index. Capturing iterator by reference is enough, since it is only called while
  // the vector is being built and the operation it returns holds copies of p and flag.
  auto products = [&iterator](KORIPLMProducts* p) {
    return std::vector<std::function<void()>>{[p] {
                                                int count = 0;
                                                p->Count(count);
                                              },
                                              [p] {
                                                // b.3 is the second instance under A, and a.1 is an
                                                // instance of A, so the name exists for both
                                                // callers.
                                                KORUnicodeString name("b.3");
                                                KORIPLMProducts* found = nullptr;
                                                p->GetProductByName(name, found);
                                                // Adopts the returned reference without adding one,
                                                // so it is released at the end of the operation.
                                                KORIPLMProducts_var held(KORAttach, found);
                                              },
                                              iterator(p, 1)};
  };
  const std::vector<std::function<void()>> a1Ops = products(a1Products), AOps = products(A);
  const struct {
    const char* name;
    std::function<void()> op;
  } cases[] = {
      {"references of a reference", references(P)},
      {"references of an instance", references(a1)},
      {"references of a leaf instance", references(w1Children)},
      {"first instances", firstInstances(P)},
      {"first instances of an instance", firstInstances(a1)},
      {"first instances of a leaf", firstInstances(W)},
      {"visualized children of a reference", visualized(P)},
      {"visualized children of an instance", visualized(b2)},
      {"instance Count", a1Ops[0]},
      {"instance GetProductByName", a1Ops[1]},
      {"instance Iterator", a1Ops[2]},
      {"instance Iterator, flag 0", iterator(b1Products, 0)},
      {"reference Count", AOps[0]},
      {"reference GetProductByName", AOps[1]},
      {"reference Iterator", AOps[2]},
      {"GetPosition",
       [&] {
         KORMathTransformation t;
         w1->GetPosition(t);
       }},
      {"GetAbsPosition",
       [&] {
         KORMathTransformation t;
         w1->GetAbsPosition(t);
       }},
      {"movable GetRelativePosition",
       [&] {
         // The smart pointer receives the frame, so a returned reference does not outlive the
         // operation.
         KORBaseUnknown_var frame;
         w1Movable->GetRelativePosition(&frame, nullptr, 0);
       }},
  };
  // The operations drop their HRESULTs; what is asserted is the report of the sweep. EXPECT lets
  // the remaining cases run after a failure, and the trace names the case that failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KORTestKit::SweepReport report = KORTestKit::FaultSweep(c.op);
    EXPECT_TRUE(report.Ok()) << report.Describe();
  }
}

}  // namespace
}  // namespace agg
