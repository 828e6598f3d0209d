#include <gtest/gtest.h>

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
    KORExtensionDictionary::Install("CTBase", IID_PLMIIterator, &KORCreateExtension<EmptyPlmIterator>);
    KORExtensionDictionary::Install("CTPart", IID_KORIPrdIterator, &KORCreateExtension<EmptyPrdIterator>);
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
