// Positions of instances: the host's movable composes placements up the father chain,
// and the position adapter hands them on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AggregationFixture.h"
#include "KORHostFaults.h"
#include "KORIMovable.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORMathTransformation.h"

namespace agg {
namespace {

// A quarter turn about z, then a translation.
KORMathTransformation QuarterTurn(double x, double y, double z) {
  const double rotation[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const double translation[3] = {x, y, z};
  return KORMathTransformation(rotation, translation);
}

// Where placement takes the point (px, py, pz).
std::vector<double> Moved(const KORMathTransformation& placement, double px, double py, double pz) {
  double p[3] = {px, py, pz};
  placement.Apply(p);
  return {p[0], p[1], p[2]};
}

// The point as text, rounded to 1e-6, so that results compare as values.
std::string Text(const std::vector<double>& point) {
  std::string text;
  for (double coordinate : point) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", coordinate + 0.0);
    if (!text.empty()) text += " ";
    text += std::strcmp(buffer, "-0.000000") == 0 ? "0.000000" : buffer;
  }
  return text;
}

class Positions : public Aggregation {
 protected:
  // Q holds k.1 (a quarter turn, then (10, 0, 0)) of K, which holds m.1 ((1, 2, 3)) of
  // M; M is instantiated a second time, by m.2 under Q ((0, 0, 50)), after m.1.
  void SetUp() override {
    Aggregation::SetUp();
    s.Reference("Q", "VltProduct")
        .Reference("K", "VltProduct")
        .Reference("M", "VltProduct")
        .Reference("N", "VltProduct")
        .Instance("k.1", "VltProductInstance", "Q", "K", QuarterTurn(10, 0, 0))
        .Instance("m.1", "VltProductInstance", "K", "M",
                  KORMathTransformation::FromTranslation(1, 2, 3))
        .Instance("m.2", "VltProductInstance", "Q", "M",
                  KORMathTransformation::FromTranslation(0, 0, 50))
        .Instance("n.1", "VltProductInstance", "M", "N");
  }
  KORIPLMNavEntityPosition_var Position(const std::string& id) const {
    return KORIPLMNavEntityPosition_var(s.Get(id));
  }
};

TEST_F(Positions, PositionIsThePlacementAndAbsoluteComposesTheChain) {
  struct Case {
    const char* id;
    // Where the position and the absolute position take the point (1, 0, 0).
    std::vector<double> position, absolute;
  };
  const Case cases[] = {
      {"a.1", {1, 0, 0}, {1, 0, 0}},    // identity throughout
      {"k.1", {10, 1, 0}, {10, 1, 0}},  // Q is a root
      {"m.1", {2, 2, 3}, {8, 2, 3}},    // quarter turn of (2, 2, 3), + 10 on x
      {"m.2", {1, 0, 50}, {1, 0, 50}},  // its own chain: Q is a root
      {"n.1", {1, 0, 0}, {8, 2, 3}},    // M's first instance is m.1, not m.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    KORIPLMNavEntityPosition_var position = Position(c.id);
    ASSERT_TRUE(!!position);
    KORTestKit::RefSnapshot before;
    KORMathTransformation relative = QuarterTurn(99, 99, 99), absolute = QuarterTurn(99, 99, 99);
    EXPECT_EQ(position->GetPosition(relative), S_OK);
    EXPECT_EQ(position->GetAbsPosition(absolute), S_OK);
    EXPECT_EQ(Text(Moved(relative, 1, 0, 0)), Text(c.position));
    EXPECT_EQ(Text(Moved(absolute, 1, 0, 0)), Text(c.absolute));
    EXPECT_TRUE(relative.IsEqual(s.Get(c.id)->Placement()));
    EXPECT_EQ(before.ChangesSince(), "");
  }
  KORMathTransformation identity;
  EXPECT_EQ(Position("a.1")->GetPosition(identity), S_OK);
  EXPECT_TRUE(identity.IsIdentity());
}

TEST_F(Positions, MovableTellsTheFrameOfEachPosition) {
  KORIMovable_var movable(s.Get("n.1"));
  ASSERT_TRUE(!!movable);
  struct Case {
    KORBoolean local;
    const char* frame;
  } cases[] = {{1, "M"}, {0, "Q"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.local));
    KORBaseUnknown_var frame(s.Get("E"));  // replaced by the answer
    int status = 5;
    const KORMathTransformation got = movable->GetRelativePosition(&frame, &status, c.local);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(!!frame);
    EXPECT_EQ(KORPSObject::Of(frame)->Id(), c.frame);
    KORMathTransformation absolute;
    ASSERT_EQ(movable->GetAbsolutePosition(absolute), S_OK);
    EXPECT_EQ(got.IsEqual(absolute), !c.local);
  }
}

TEST_F(Positions, WithoutMovableBothFailAndKeepTheTransformation) {
  KORIPLMNavEntityPosition_var position = Position("m.1");
  Component("m.1")->RemoveInterface(IID_KORIMovable);
  KORTestKit::RefSnapshot before;
  const KORMathTransformation filled = QuarterTurn(4, 5, 6);
  KORMathTransformation relative = filled, absolute = filled;
  EXPECT_EQ(position->GetPosition(relative), E_FAIL);
  EXPECT_EQ(position->GetAbsPosition(absolute), E_FAIL);
  EXPECT_TRUE(relative.IsEqual(filled));
  EXPECT_TRUE(absolute.IsEqual(filled));
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(Positions, AFailingAbsolutePositionLeavesThePositionWorking) {
  KORIPLMNavEntityPosition_var position = Position("m.1");
  KORTestKit::HostTrace trace;
  KORHostFaults::FailOperation("KORIMovable::GetAbsolutePosition", E_UNEXPECTED);
  const KORMathTransformation filled = QuarterTurn(4, 5, 6);
  KORMathTransformation relative = filled, absolute = filled;
  EXPECT_EQ(position->GetAbsPosition(absolute), E_UNEXPECTED);
  EXPECT_TRUE(absolute.IsEqual(filled));
  EXPECT_EQ(position->GetPosition(relative), S_OK);
  EXPECT_TRUE(relative.IsEqual(KORMathTransformation::FromTranslation(1, 2, 3)));
}

}  // namespace
}  // namespace agg
