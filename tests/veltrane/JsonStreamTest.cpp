/*
 * Checks the streaming JSON writer against a whole dump: a head, a list name and items added one
 * at a time, then finished, must give the same text as the complete object dumped with an indent
 * of two and a final newline.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "VeltraneJsonStream.h"

namespace {

// Written item by item, an answer reads as the whole answer dumped at once.
TEST(JsonStream, WritesWhatTheWholeAnswerDumps) {
  const VeltraneJson head = {{"root", {{"id", "r"}, {"name", "line\nbreak"}}}, {"unit", nullptr}};
  const std::vector<VeltraneJson> lists[] = {
      {},
      {{{"path", {"a"}}}},
      {{{"path", {"a", "b"}}, {"placement", {{"t", {1.5, 0.0}}}}}, VeltraneJson::array(), 7},
  };
  for (const auto& items : lists) {
    SCOPED_TRACE(items.size());
    std::ostringstream streamed;
    VeltraneJsonStream stream(streamed, head, "items");
    for (const auto& item : items) stream.Add(item);
    stream.Finish();
    VeltraneJson whole = head;
    whole["items"] = VeltraneJson::array();
    for (const auto& item : items) whole["items"].push_back(item);
    EXPECT_EQ(streamed.str(), whole.dump(2) + "\n");
  }
}

TEST(JsonStream, ReplacesWhatIsNotUtf8) {
  std::ostringstream streamed;
  VeltraneJsonStream stream(streamed, VeltraneJson::object(), "names");
  stream.Add("bad \xff byte");
  stream.Finish();
  // The byte 0xff cannot occur in UTF-8, so U+FFFD, encoded as ef bf bd, must stand in its place.
  EXPECT_NE(streamed.str().find("bad \xef\xbf\xbd byte"), std::string::npos) << streamed.str();
}

}  // namespace
