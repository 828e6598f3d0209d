#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "VeltraneJsonObject.h"

namespace {

using Members = std::vector<std::pair<std::string, VeltraneJson>>;

// Set member by member, an object reads as one assigned key by key through
// ordered_json: a key set again keeps its first place and takes its last value.
TEST(JsonObject, MakesWhatAssigningByKeyMakes) {
  Members many;
  for (int i = 0; i < 3000; ++i)  // 2000 keys, the first 1000 set twice, out of order
    many.emplace_back("k" + std::to_string(i * 7 % 2000), i % 3 ? VeltraneJson(i) : "s");
  const struct {
    const char* name;
    Members members;
  } cases[] = {
      {"none", {}},
      {"one", {{"a", 1}}},
      {"set again", {{"b", 1}, {"a", 2}, {"b", VeltraneJson::array({3})}}},
      {"set to null", {{"a", 1}, {"a", nullptr}}},
      {"empty key", {{"", 1}, {"x", 2}, {"", 3}}},
      {"many", many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VeltraneJsonObject object(c.members.size() / 2);
    VeltraneJson byKey = VeltraneJson::object();
    for (const auto& [key, value] : c.members) {
      object.Set(key, value);
      byKey[key] = value;
    }
    const VeltraneJson made = object.Take();
    ASSERT_TRUE(made.is_object());
    EXPECT_EQ(made.dump(2), byKey.dump(2));
  }
}

TEST(JsonObject, TakeLeavesItEmpty) {
  VeltraneJsonObject object;
  object.Set("a", 1);
  object.Set("b", 2);
  EXPECT_EQ(object.Take().dump(), R"({"a":1,"b":2})");
  EXPECT_EQ(object.Take().dump(), "{}");
  object.Set("b", 3);  // no trace of the first b
  object.Set("a", 4);
  EXPECT_EQ(object.Take().dump(), R"({"b":3,"a":4})");
}

}  // namespace
