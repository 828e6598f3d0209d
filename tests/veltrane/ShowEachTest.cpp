// show's answers about many objects at once (what view embeds): each is the answer that
// show gives about the object alone, but that an instance's occurrences are counted and
// not listed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestWorkspace.h"
#include "VeltraneCommands.h"
#include "VeltraneFormat.h"

namespace {

// Several occurrences of one instance (bolt.1 under a reference used twice, and once
// more directly under the root), an instance of a reference outside the root's tree, and
// every kind of object.
const char* const kStructure = R"({"format": "veltrane-product-structure/1", "root": "top",
  "references": [{"id": "top"}, {"id": "arm"}, {"id": "bolt"}, {"id": "spare"}],
  "instances": [
    {"id": "arm.1", "father": "top", "reference": "arm",
     "placement": {"translation": [1, 0, 0]}},
    {"id": "arm.2", "father": "top", "reference": "arm",
     "placement": {"translation": [2, 0, 0]}},
    {"id": "bolt.1", "father": "arm", "reference": "bolt",
     "attributes": {"V_usage": "Fastener"}},
    {"id": "bolt.top", "father": "top", "reference": "bolt"},
    {"id": "bolt.spare", "father": "spare", "reference": "bolt"}],
  "representationReferences": [{"id": "bolt.shape"}],
  "representationInstances": [{"id": "bolt.shape.1", "father": "bolt", "reference": "bolt.shape"}]
})";

}  // namespace

TEST(ShowEach, GivesShowsAnswersWithOccurrencesCounted) {
  const TestWorkspace workspace(kStructure);
  const std::vector<std::string> ids = {"top",        "arm.1", "arm",          "bolt.1",
                                        "bolt.spare", "bolt",  "bolt.shape.1", "bolt.shape"};
  std::vector<std::string> answers;
  VeltraneShowEach(workspace.Get(), ids, [&](const std::string& json) { answers.push_back(json); });
  ASSERT_EQ(answers.size(), ids.size());
  const struct {
    const char* id;
    long long count;  // -1: no occurrences member
  } counts[] = {{"top", 1},        {"arm.1", 1}, {"arm", 2},           {"bolt.1", 2},
                {"bolt.spare", 0}, {"bolt", 3},  {"bolt.shape.1", -1}, {"bolt.shape", -1}};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    std::ostringstream alone;
    VeltraneShow(workspace.Get(), ids[i], false, true, alone);
    VeltraneJson expected = VeltraneJson::parse(alone.str());
    const VeltraneJson got = VeltraneJson::parse(answers[i]);
    ASSERT_EQ(got.value("id", ""), counts[i].id);
    if (counts[i].count < 0) {
      EXPECT_FALSE(got.contains("occurrences"));
    } else {
      EXPECT_EQ(got["occurrences"]["count"], counts[i].count);
      EXPECT_EQ(got["occurrences"]["count"], expected["occurrences"]["count"]);
      // An instance's paths are left out, and said to be.
      if (expected["occurrences"].contains("paths")) {
        EXPECT_EQ(got["occurrences"],
                  (VeltraneJson{{"count", counts[i].count}, {"listed", false}}));
        expected["occurrences"] = got["occurrences"];
      }
    }
    EXPECT_EQ(got, expected);
  }
}
