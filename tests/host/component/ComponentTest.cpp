#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORComponent.h"
#include "KORHostFaults.h"
#include "KORHostServices.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORTestKit.h"
#include "PLMIIterator.h"
#include "TestInterfaces.h"

namespace {

class Components : public ::testing::Test {
 protected:
  void SetUp() override {
    KORExtensionDictionary::DeclareType("CTBase", "");
    KORExtensionDictionary::DeclareType("CTPart", "CTBase");
    KORExtensionDictionary::Install("CTBase", IID_PLMIIterator,
                                    &KORCreateExtension<EmptyPlmIterator>);
    KORExtensionDictionary::Install("CTPart", IID_KORIPrdIterator,
                                    &KORCreateExtension<EmptyPrdIterator>);
    part = KORComponent::Create("CTPart");
  }
  void TearDown() override { part->Release(); }
  KORComponent* part = nullptr;
};

TEST_F(Components, AnswerForEveryInterfaceOfTheirTypeChain) {
  KORIPrdIterator_var own(part);
  PLMIIterator_var inherited(part);
  ASSERT_FALSE(!own);
  ASSERT_FALSE(!inherited);
  // From one extension to the other, and back to the base object.
  PLMIIterator_var across(own.Get());
  EXPECT_EQ(across.Get(), inherited.Get());
  EXPECT_EQ(inherited->GetImpl(0), part);
  void* base = nullptr;
  ASSERT_EQ(own->QueryInterface(CLSID_KORBaseUnknown, &base), S_OK);
  EXPECT_EQ(base, part);
  static_cast<KORBaseUnknown*>(base)->Release();
  // Extensions share the component's count.
  EXPECT_EQ(part->RefCount(), 4u);
  EXPECT_TRUE(KORTestKit::CheckQueryRules(inherited).empty());
}

TEST_F(Components, RemovedInterfaceIsNotAnswered) {
  part->RemoveInterface(IID_KORIPrdIterator);
  KORIPrdIterator_var removed(part);
  EXPECT_TRUE(!removed);
  EXPECT_EQ(part->Interfaces().Size(), 1);
  part->RestoreInterface(IID_KORIPrdIterator);
  KORIPrdIterator_var back(part);
  EXPECT_FALSE(!back);
}

TEST_F(Components, PlannedFailureAndTrace) {
  KORTestKit::HostTrace trace;
  KORHostFaults::FailOperation("QueryInterface", E_UNEXPECTED);
  void* out = reinterpret_cast<void*>(part);
  EXPECT_EQ(part->QueryInterface(IID_KORIPrdIterator, &out), E_UNEXPECTED);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(KORHostFaults::CallsOf("QueryInterface"), 1);
}

// The sweep must catch what it is there for: a leak on the error path, and a host
// error that an operation swallows.
TEST_F(Components, FaultSweepReportsLeaksAndSwallowedErrors) {
  KORTestKit::SweepReport clean = KORTestKit::FaultSweep([this] {
    KORIPrdIterator_var a(part);
    PLMIIterator_var b(part);
  });
  EXPECT_TRUE(clean.Ok()) << clean.Describe();
  EXPECT_EQ(clean.hostCalls, 2);
  EXPECT_EQ(clean.runs, 3);

  KORTestKit::SweepReport leaking = KORTestKit::FaultSweep([this] {
    void* raw = nullptr;
    part->QueryInterface(IID_KORIPrdIterator, &raw);  // held raw across a host call
    PLMIIterator_var b(part);
    static_cast<KORBaseUnknown*>(raw)->Release();
  });
  ASSERT_FALSE(leaking.Ok());
  EXPECT_NE(leaking.problems[0].find("k=2"), std::string::npos) << leaking.Describe();
  // The leak above is real: give the reference back.
  part->Release();

  KORTestKit::SweepReport swallowing = KORTestKit::FaultSweep([this] {
    try {
      KORIPrdIterator_var a(part);
    } catch (const KORHostError&) {
    }
  });
  EXPECT_FALSE(swallowing.Ok());
}

// What the sweep cannot test, and what comes out of an operation other than the host
// error, is told as a reason: never a bare failure, never an exception out of the sweep.
TEST_F(Components, FaultSweepTellsWhyAndCatchesOtherExceptions) {
  const struct {
    const char* name;
    std::function<void()> op;
    std::string problem;   // in the first problem, or "" for none
    std::string untested;  // in untested, or "" for none
  } cases[] = {
      {"no host call", [] {}, "", "made no host call"},
      {"std::exception after a host call",
       [this] {
         KORIPrdIterator_var a(part);
         throw std::runtime_error("override failed");
       },
       "k=2: the operation threw an exception that is no host error: override failed", ""},
      {"another exception", [] { throw 7; },
       "k=1: the operation threw an exception that is no "
       "std::exception",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORTestKit::SweepReport report;
    ASSERT_NO_THROW(report = KORTestKit::FaultSweep(c.op));
    EXPECT_FALSE(report.Ok());
    if (c.problem.empty()) {
      EXPECT_TRUE(report.problems.empty()) << report.Describe();
    } else {
      ASSERT_EQ(report.problems.size(), 1u) << report.Describe();
      EXPECT_EQ(report.problems[0], c.problem);
    }
    if (c.untested.empty()) {
      EXPECT_EQ(report.untested, "");
    } else {
      EXPECT_NE(report.untested.find(c.untested), std::string::npos) << report.untested;
    }
    EXPECT_NE(report.Describe().find(c.problem.empty() ? c.untested : c.problem),
              std::string::npos);
  }
}

// Identifiers are printed whole, after the interface's name when the host has one.
TEST(TestKitNames, InterfaceIdsArePrintedWholeAndByName) {
  const IID unknown = {
      0x01234567, 0x89ab, 0xcdef, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
  EXPECT_EQ(KORTestKit::ToString(unknown), "01234567-89ab-cdef-0123-456789abcdef");
  EXPECT_EQ(KORTestKit::InterfaceName(unknown), nullptr);
  const std::string prd = KORTestKit::ToString(IID_KORIPrdObject);
  EXPECT_EQ(prd.rfind("KORIPrdObject ", 0), 0u) << prd;
  EXPECT_EQ(prd.size(), std::string("KORIPrdObject ").size() + 36) << prd;
  EXPECT_STREQ(KORTestKit::InterfaceName(IID_PLMIIterator), "PLMIIterator");
  EXPECT_STREQ(KORTestKit::InterfaceName(CLSID_KORBaseUnknown), "KORBaseUnknown");
}

TEST_F(Components, ComponentsDieWithTheirLastReference) {
  KORComponent* other = KORComponent::Create("CTPart");
  KORTestKit::RefSnapshot before;
  {
    KORIPrdIterator_var iterator(other);
    other->Release();  // the handle keeps it alive, with the count it had
    EXPECT_EQ(before.ChangesSince(), "");
    EXPECT_EQ(iterator->GetImpl(0), other);
  }
  EXPECT_NE(before.ChangesSince().find("died"), std::string::npos);
}

// A component answers from the dictionary as it stands at the query: an interface
// installed, or a parent declared, after its first queries is answered as well.
TEST_F(Components, LaterInstallationsReachComponentsAlreadyQueried) {
  KORExtensionDictionary::DeclareType("CTLate", "");
  KORExtensionDictionary::Install("CTLate", IID_KORIPrdIterator,
                                  &KORCreateExtension<EmptyPrdIterator>);
  KORComponent* late = KORComponent::Create("CTLate");
  KORIPrdIterator_var first(late);
  ASSERT_FALSE(!first);
  EXPECT_TRUE(!PLMIIterator_var(late));
  EXPECT_FALSE(KORExtensionDictionary::IsKindOf("CTLate", "CTBase"));

  KORExtensionDictionary::DeclareType("CTLate", "CTBase");  // brings CTBase's PLMIIterator
  EXPECT_TRUE(KORExtensionDictionary::IsKindOf("CTLate", "CTBase"));
  PLMIIterator_var inherited(late);
  EXPECT_FALSE(!inherited);
  EXPECT_EQ(KORIPrdIterator_var(late).Get(), first.Get());  // what it made stays
  EXPECT_EQ(late->Interfaces().Size(), 2);
  EXPECT_TRUE(KORTestKit::CheckQueryRules(late).empty());
  late->Release();
}

// An extension that counts how many were ever made.
class CountedIterator : public KORIPrdIterator {
 public:
  static std::atomic<int>& Made() {
    static std::atomic<int> made{0};
    return made;
  }
  CountedIterator() { ++Made(); }
  HRESULT Next(KORBaseUnknown_var&) override { return E_FAIL; }
  HRESULT Next(KORBaseUnknown*&) override { return E_FAIL; }
};

// Threads that query fresh components at once make one extension per component and
// factory between them, all get that one, and every count comes back.
TEST_F(Components, ConcurrentFirstQueriesMakeOneExtension) {
  KORExtensionDictionary::DeclareType("CTRaced", "CTBase");
  KORExtensionDictionary::Install("CTRaced", IID_KORIPrdIterator,
                                  &KORCreateExtension<CountedIterator>);
  constexpr std::size_t kComponents = 200, kThreads = 8;
  std::vector<KORComponent*> components;
  for (std::size_t i = 0; i < kComponents; ++i)
    components.push_back(KORComponent::Create("CTRaced"));
  const int madeBefore = CountedIterator::Made();
  std::vector<std::vector<KORBaseUnknown*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&components, &seen, t] {
      for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < kComponents; ++i) {
          // Half of the threads walk the other way, and ask for the interfaces the other
          // way round.
          KORComponent* c = components[t % 2 ? kComponents - 1 - i : i];
          KORIPrdIterator_var own(c);
          PLMIIterator_var inherited(c);
          if (round == 0) {
            seen[t].push_back(own.Get());
            seen[t].push_back(inherited.Get());
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(CountedIterator::Made() - madeBefore, static_cast<int>(kComponents));
  for (std::size_t t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    std::size_t agreeing = 0;
    for (std::size_t i = 0; i < kComponents; ++i) {
      KORComponent* c = components[t % 2 ? kComponents - 1 - i : i];
      KORIPrdIterator_var own(c);
      PLMIIterator_var inherited(c);
      const std::size_t at = 2 * i;
      agreeing += seen[t][at] == own.Get() && seen[t][at + 1] == inherited.Get() ? 1u : 0u;
    }
    EXPECT_EQ(agreeing, kComponents);
  }
  for (KORComponent* c : components) {
    EXPECT_EQ(c->RefCount(), 1u);
    c->Release();
  }
}

KORBaseUnknown* MakePart() { return KORComponent::Create("CTPart"); }

TEST_F(Components, InstantiateNamedComponent) {
  KORRegisterComponentFactory("CTFactory", &MakePart);
  void* out = nullptr;
  EXPECT_EQ(KORInstantiateComponent("CTFactory", IID_KORIPrdIterator, &out), S_OK);
  ASSERT_NE(out, nullptr);
  static_cast<KORBaseUnknown*>(out)->Release();
  EXPECT_EQ(KORInstantiateComponent("CTNoSuchFactory", IID_KORIPrdIterator, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  // A component that lacks the interface is created, refused and freed.
  KORTestKit::RefSnapshot before;
  EXPECT_EQ(KORInstantiateComponent("CTFactory", IID_KORBaseUnknown, &out), S_OK);
  static_cast<KORBaseUnknown*>(out)->Release();
  EXPECT_EQ(KORInstantiateComponent("CTFactory", IID_KORIPrdObject, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(before.ChangesSince().empty()) << before.ChangesSince();
}

}  // namespace
