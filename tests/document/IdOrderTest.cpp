#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PSIdOrder.h"

namespace {

TEST(IdOrder, RunsOfDigitsCompareAsNumbers) {
  const struct {
    const char* a;
    const char* b;
  } before[] = {
      {"part.2", "part.10"},
      {"0:1:1:1:1", "0:1:1:10:1"},
      {"0:1:1:2:9", "0:1:1:2:10"},
      {"a9b", "a10a"},  // the number decides before what follows it
      {"a", "a1"},      // a beginning comes first
      {"x1", "x1y"},
      {"nut_2", "nut_10"},
      {"7", "a"},      // digits keep their byte order among other bytes
      {"a.1", "a1"},   // '.' < '0'
      {"a1", "a:"},    // '9' < ':'
      {"a007", "a7"},  // the same number: the bytes decide
      {"a07", "a8"},
      {"99999999999999999999", "100000000000000000000"},  // beyond any integer type
      {"B", "a"},                                         // letters by byte, case kept
      {"", "0"},
  };
  for (const auto& c : before) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    EXPECT_TRUE(PSIdOrder::Less(c.a, c.b));
    EXPECT_FALSE(PSIdOrder::Less(c.b, c.a));
  }
  for (const char* id : {"", "a", "a10", "007"}) EXPECT_FALSE(PSIdOrder::Less(id, id)) << id;
}

// A sort by the order gives one sequence whatever the input order, and every pair of it
// agrees with the sequence: the order is total and transitive on these ids.
TEST(IdOrder, SortsToOneSequence) {
  // clang-format off
  const std::vector<std::string> sorted = {
      "", "0", "00", "01", "1", "2", "10", "a", "a0", "a01", "a1", "a1b", "a2", "a9z",
      "a10", "a10a", "a010b", "a11", "b.1", "b.2", "b.10", "b1", "b2"};
  // clang-format on
  std::vector<std::string> ids = sorted;
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(ids.begin(), ids.end(), random);
    std::sort(ids.begin(), ids.end(), PSIdOrder());
    ASSERT_EQ(ids, sorted);
  }
  for (std::size_t i = 0; i < sorted.size(); ++i)
    for (std::size_t j = 0; j < sorted.size(); ++j)
      EXPECT_EQ(PSIdOrder::Less(sorted[i], sorted[j]), i < j) << sorted[i] << " " << sorted[j];
}

}  // namespace
