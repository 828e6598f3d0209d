// What each knowledgeware adaptor hands a visitor: the direct walk of each class, the
// reference's stop at the first refused visit, the recursive walk through the wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORHostFaults.h"
#include "KnowledgewareFixture.h"

namespace kwe {
namespace {

std::vector<std::string> Split(const std::string& joined) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : joined + ",") {
    if (c != ',') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

using KnowledgewareWalk = Knowledgeware;

TEST_F(KnowledgewareWalk, EachClassHandsOverItsImmediateChildren) {
  const struct {
    const char* subject;
    const char* visited;
  } cases[] = {
      {"bolt.1", "bolt:KORIPrdObject"},
      {"shape.1", "shape:KORIParmPublisher"},
      {"arm",
       "bolt.1:KORIPrdObject,bolt.2:KORIPrdObject,nut.1:KORIPrdObject,arm.shape:KORBaseUnknown,"
       "ProductProvider"},
      // No product instances: the representation instances and providers all the same.
      {"bolt", "shape.1:KORBaseUnknown,ProductProvider"},
      {"nut", "ProductProvider"},
      {"shape", "RepProvider"},
      // The instance adaptor on an object that is a reference, or no product object.
      {"misplaced", ""},
      {"bare", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    KORTestKit::RefSnapshot before;
    EXPECT_EQ(Walk(c.subject, 0, 0, RecordingVisitor::IdAndInterface), c.visited);
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

TEST_F(KnowledgewareWalk, TheReferenceStopsAtTheFirstRefusedVisit) {
  const std::vector<std::string> all = Split(Walk("arm", 0));
  ASSERT_EQ(all.size(), 5u);
  for (std::size_t failAt = 1; failAt <= all.size(); ++failAt) {
    SCOPED_TRACE("refused visit " + std::to_string(failAt) + " (" + all[failAt - 1] + ")");
    const std::vector<std::string> expected(all.begin(), all.begin() + static_cast<long>(failAt));
    EXPECT_EQ(Split(Walk("arm", 0, static_cast<int>(failAt))), expected);
  }
  // The other adaptors ignore Visit's answer (each has one child here, so the count
  // shows that the walk completes without error).
  EXPECT_EQ(Walk("bolt.1", 0, 1), "bolt");
  EXPECT_EQ(Walk("shape.1", 0, 1), "shape");
}

TEST_F(KnowledgewareWalk, ARepresentationWithoutCollectorVisitsNothing) {
  KORIParmPublisher_var shape = Publisher("shape");
  KORHeldRef<RecordingVisitor> visitor(KORAttach, new RecordingVisitor);
  KORTestKit::HostTrace trace;
  KORHostFaults::FailOperation("KORInstantiateComponent", E_FAIL);
  KORTestKit::RefSnapshot before;
  shape->VisitChildren(visitor.Get(), 0);
  EXPECT_EQ(visitor->Joined(), "");
  EXPECT_EQ(KORHostFaults::CallsOf("KORInstantiateComponent"), 1);
  EXPECT_EQ(KORHostFaults::CallsOf("KORICollectProviders::AppendProviders"), 0);
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(KnowledgewareWalk, ANullVisitorMakesNoHostCall) {
  for (const char* subject : {"bolt.1", "shape.1", "arm", "shape"}) {
    KORIParmPublisher_var publisher = Publisher(subject);
    for (int recursive : {0, 1}) {
      SCOPED_TRACE(std::string(subject) + " recursive " + std::to_string(recursive));
      KORTestKit::HostTrace trace;
      publisher->VisitChildren(nullptr, recursive);
      EXPECT_EQ(KORHostFaults::CallCount(), 0) << KORHostFaults::CallTrace();
    }
  }
}

TEST_F(KnowledgewareWalk, TheRecursiveWalkReachesEveryLevelBelow) {
  const struct {
    const char* subject;
    const char* visited;
  } cases[] = {
      {"bolt.1", "bolt,shape.1,shape,RepProvider,ProductProvider"},
      {"shape.1", "shape,RepProvider"},
      {"arm",
       "bolt.1,bolt,shape.1,shape,RepProvider,ProductProvider,"
       "bolt.2,bolt,shape.1,shape,RepProvider,ProductProvider,"
       "nut.1,nut,ProductProvider,"
       "arm.shape,shape,RepProvider,"
       "ProductProvider"},
      {"shape", "RepProvider"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    KORTestKit::RefSnapshot before;
    EXPECT_EQ(Walk(c.subject, 1), c.visited);
    EXPECT_EQ(Walk(c.subject, 7), c.visited) << "any non-zero value is recursive";
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

TEST_F(KnowledgewareWalk, TheRecursiveWalkGoesThroughADerivedVisitChildren) {
  EXPECT_EQ(Walk("logged", 1),
            "logged.1,bolt,shape.1,shape,RepProvider,ProductProvider,ProductProvider");
  // The caller's call, then the adaptor's own call with the host's recursive wrapper.
  EXPECT_EQ(LoggingReferenceAdaptor::Log(),
            (std::vector<std::string>{"KORIVisitor/1", "KORStdRecursiveVisitor/0"}));
}

TEST_F(KnowledgewareWalk, TheRecursiveWalkStopsFiftyLevelsDown) {
  // c0 -> i1 -> c1 -> i2 -> ... -> c29: instance ik lies 2k-1 levels below c0 and
  // reference ck 2k levels.
  KORTestKit::TestSession chain;
  chain.Reference("c0", "VltProduct");
  for (int k = 1; k < 30; ++k)
    chain.Reference("c" + std::to_string(k), "VltProduct")
        .Instance("i" + std::to_string(k), "VltProductInstance", "c" + std::to_string(k - 1),
                  "c" + std::to_string(k));
  KORHeldRef<RecordingVisitor> visitor(KORAttach, new RecordingVisitor);
  KORIParmPublisher_var(chain.Get("c0"))->VisitChildren(visitor.Get(), 1);
  std::vector<std::string> objects;
  for (const std::string& label : visitor->Visited())
    if (label != "ProductProvider") objects.push_back(label);
  ASSERT_EQ(objects.size(), 50u);
  EXPECT_EQ(objects.front(), "i1");
  EXPECT_EQ(objects.back(), "c25");
}

}  // namespace
}  // namespace kwe
