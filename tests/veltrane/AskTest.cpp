// The commands' questions to the adapters: an object without the interface asked for
// answers E_NOINTERFACE and is not asked; one with it answers the call's code; and every
// question, on every kind of object of the sample, lets a host error raised at any of its
// host calls through and leaves every reference count where it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "KORHostError.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIPrdObject.h"
#include "KORPSObject.h"
#include "KORPSSession.h"
#include "KORTestKit.h"
#include "VeltraneAsk.h"
#include "VeltraneKnowledgeware.h"
#include "VeltraneNavigator.h"
#include "VeltraneProperties.h"
#include "VeltranePropertySheet.h"
#include "VeltraneWorkspace.h"

namespace {

class AskTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { VeltraneWorkspace::LoadModules(); }
  void SetUp() override { _workspace.OpenSample(); }

  VeltraneWorkspace _workspace;
};

TEST_F(AskTest, WithoutTheInterfaceNothingIsAsked) {
  // A reference has no position in a father.
  KORBaseUnknown* reference = _workspace.Find("wheel");
  const unsigned long before = KORTestKit::RefCountOf(reference);
  bool asked = false;
  EXPECT_EQ(VeltraneAsk<KORIPLMNavEntityPosition>(reference,
                                                  [&](KORIPLMNavEntityPosition&) {
                                                    asked = true;
                                                    return S_OK;
                                                  }),
            E_NOINTERFACE);
  EXPECT_FALSE(asked);
  EXPECT_EQ(VeltraneAsk<KORIPrdObject>(nullptr, [&](KORIPrdObject&) { return S_OK; }),
            E_NOINTERFACE);
  EXPECT_EQ(KORTestKit::RefCountOf(reference), before);
}

TEST_F(AskTest, TheCallsCodeIsTheAnswerAndTheInterfaceIsReleased) {
  KORBaseUnknown* instance = _workspace.Find("wheel.left");
  const unsigned long before = KORTestKit::RefCountOf(instance);
  for (const HRESULT code : {S_OK, S_FALSE, E_FAIL, E_NOTIMPL}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(VeltraneAsk<KORIPrdObject>(instance,
                                         [&](KORIPrdObject& prd) {
                                           // Held while asked.
                                           EXPECT_GT(KORTestKit::RefCountOf(&prd), before);
                                           return code;
                                         }),
              code);
    EXPECT_EQ(KORTestKit::RefCountOf(instance), before);
  }
  EXPECT_THROW(
      VeltraneAsk<KORIPrdObject>(
          instance, [](KORIPrdObject&) -> HRESULT { throw KORHostError("raised while asked"); }),
      KORHostError);
  EXPECT_EQ(KORTestKit::RefCountOf(instance), before);
}

TEST_F(AskTest, AnObjectWithoutTheNavigationInterfaceSaysSo) {
  KORPSObject* instance = _workspace.Session().Find("wheel.left");
  instance->RemoveInterface(IID_KORIPrdObject);
  for (const auto& [name, answer] : {std::pair{"father", VeltraneNavigator::Father(instance)},
                                     std::pair{"reference", VeltraneNavigator::Reference(instance)},
                                     std::pair{"root", VeltraneNavigator::Root(instance)}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(answer.code, E_NOINTERFACE);
    EXPECT_FALSE(answer.object);
  }
  EXPECT_FALSE(VeltraneNavigator::IsReference(instance).known);
  EXPECT_FALSE(VeltraneNavigator::IsRoot(instance).known);
  instance->RestoreInterface(IID_KORIPrdObject);
  EXPECT_TRUE(VeltraneNavigator::IsRoot(instance).known);
}

// What the questions hand out, made afresh for each run of one, so that nothing of a run
// outlives it.
struct Answers {
  VeltraneNavigator::Objects objects;
  KORMathTransformation placement;
  int count = 0;
  std::string text;
  VeltraneProperties::Values values;
  VeltranePropertySheet::Descriptions descriptions;
  VeltranePropertySheet::Properties properties;
};

TEST_F(AskTest, EveryQuestionLetsAHostErrorThroughAndLeaksNothing) {
  using O = KORBaseUnknown*;
  using A = Answers&;
  const struct {
    const char* name;
    std::function<void(KORBaseUnknown*, Answers&)> ask;
  } questions[] = {
      // clang-format off
      {"Father", [](O o, A) { (void)VeltraneNavigator::Father(o); }},
      {"Reference", [](O o, A) { (void)VeltraneNavigator::Reference(o); }},
      {"Root", [](O o, A) { (void)VeltraneNavigator::Root(o); }},
      {"IsReference", [](O o, A) { (void)VeltraneNavigator::IsReference(o); }},
      {"IsRoot", [](O o, A) { (void)VeltraneNavigator::IsRoot(o); }},
      {"Instances", [](O o, A a) { (void)VeltraneNavigator::Instances(o, a.objects); }},
      {"Children", [](O o, A a) { (void)VeltraneNavigator::Children(o, a.objects); }},
      {"RepInstances", [](O o, A a) { (void)VeltraneNavigator::RepInstances(o, a.objects); }},
      {"ChildCount", [](O o, A a) { (void)VeltraneNavigator::ChildCount(o, a.count); }},
      {"ChildrenReferences", [](O o, A a) { (void)VeltraneNavigator::ChildrenReferences(o, a.objects); }},
      {"FirstInstances", [](O o, A a) { (void)VeltraneNavigator::FirstInstances(o, a.objects); }},
      {"Position", [](O o, A a) { (void)VeltraneNavigator::Position(o, a.placement); }},
      {"AbsolutePosition", [](O o, A a) { (void)VeltraneNavigator::AbsolutePosition(o, a.placement); }},
      {"Owner", [](O o, A) { (void)VeltraneKnowledgeware::Owner(o); }},
      {"DirectChildren", [](O o, A a) { (void)VeltraneKnowledgeware::DirectChildren(o, a.objects); }},
      {"LiteralsRoot", [](O o, A) { (void)VeltraneKnowledgeware::LiteralsRoot(o); }},
      {"Attributes", [](O o, A a) { (void)VeltraneProperties::Read(o, a.values); }},
      {"Describe", [](O o, A a) { (void)VeltranePropertySheet::Describe(o, 0, a.descriptions); }},
      {"Values", [](O o, A a) { (void)VeltranePropertySheet::Values(o, 0, a.properties); }},
      {"IdentifierSet", [](O o, A a) { (void)VeltranePropertySheet::IdentifierSet(o, a.text); }},
      {"Container", [](O o, A) { (void)VeltranePropertySheet::Container(o); }},
      // clang-format on
  };
  // The root, a reference, an instance, a representation and its instance.
  for (const char* id : {"trolley", "wheel", "wheel.left", "chassis.shape", "chassis.shape.1"}) {
    KORBaseUnknown* object = _workspace.Find(id);
    for (const auto& question : questions) {
      SCOPED_TRACE(std::string(id) + " " + question.name);
      // Asked once first: what the adapters keep for the whole process (the parameter
      // dictionary) is then kept before the counts are taken.
      Answers first;
      question.ask(object, first);
      const KORTestKit::SweepReport report = KORTestKit::FaultSweep([&] {
        Answers answers;
        question.ask(object, answers);
      });
      EXPECT_TRUE(report.Ok()) << report.Describe();
    }
  }
}

}  // namespace
