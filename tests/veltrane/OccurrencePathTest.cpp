// Occurrence paths as text: each id a step, its '/' and '\' escaped and its control
// characters as all text output shows them, so that a path names one occurrence and
// reads back from the output of find into tree FROM.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestWorkspace.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneOccurrence.h"

namespace {

using Ids = std::vector<std::string>;

TEST(OccurrencePath, StepsAreEscapedAndReadBack) {
  const struct {
    Ids ids;
    const char* text;
  } cases[] = {
      {{"axle.front", "wheel.left"}, "axle.front/wheel.left"},
      {{"drawer/3", "knob/1"}, "drawer\\/3/knob\\/1"},
      {{"back\\slash", "trailing\\"}, "back\\\\slash/trailing\\\\"},
      {{"\\/", "/"}, "\\\\\\//\\/"},
      {{"line\nbreak", "esc\x1b[31m", "c1\xc2\x85"}, "line\\nbreak/esc\\x1B[31m/c1\\u0085"},
      {{"quote\"", "caf\xc3\xa9"}, "quote\"/caf\xc3\xa9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(VeltraneOccurrence::Text(c.ids), c.text);
    EXPECT_EQ(VeltraneOccurrence::Ids(c.text), c.ids);
  }
  // Escapes that the output does not write read back too: hexadecimal digits of either
  // case, any character by \u, any punctuation after a backslash.
  EXPECT_EQ(VeltraneOccurrence::Ids("\\x1b\\x41/\\u00e9\\u20AC/\\\"\\."),
            (Ids{"\x1b"
                 "A",
                 "\xc3\xa9\xe2\x82\xac", "\"."}));
}

TEST(OccurrencePath, MalformedPathsAreBadInput) {
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"axle.front\\", "the occurrence path \"axle.front\\\" ends in a lone backslash"},
      {"a\\\\\\", "ends in a lone backslash"},
      {"a\\q/b", "holds \"\\q\", which is no escape"},
      {"a\\x4/b", "holds \"\\x4\", which is no escape"},
      {"\\x4", "holds \"\\x4\", which is no escape"},
      {"\\uD800", "holds \"\\uD800\", which is no escape"},
      {"\\u12g4", "holds \"\\u12g4\", which is no escape"},
      {"axle.front//rim.1", "the occurrence path \"axle.front//rim.1\" has an empty step"},
      {"/a", "has an empty step"},
      {"a/", "has an empty step"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      VeltraneOccurrence::Ids(c.path);
      ADD_FAILURE() << "read as a path";
    } catch (const VeltraneError& e) {
      EXPECT_EQ(e.Code(), VeltraneError::kBadInput);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Every path that find prints, given to tree FROM, starts the tree at the occurrence
// that find's JSON names by its ids; and no two occurrences print alike.
TEST(OccurrencePath, FindsPathsReadBackIntoTree) {
  // A file's ids hold no C0 control character; a C1 one they may.
  const Ids odd = {"plain",           "drawer/3",   "a",   "b",
                   "back\\slash",     "trailing\\", "\\/", "c1\xc2\x85",
                   "csi\xc2\x9b[31m", "quote\""};
  VeltraneJson document = {{"format", "veltrane-product-structure/1"},
                           {"root", "r"},
                           {"references", {{{"id", "r"}}, {{"id", "p"}}, {{"id", "q"}}}},
                           {"instances", VeltraneJson::array()}};
  // Each odd id under the root, of q; q holds each again (with "-2"), of p. So "a/b-2" of
  // the root and "b-2" of "a" make two occurrences whose ids, joined by '/', read alike.
  for (const std::string& id : odd) {
    document["instances"].push_back({{"id", id}, {"father", "r"}, {"reference", "q"}});
    document["instances"].push_back({{"id", id + "-2"}, {"father", "q"}, {"reference", "p"}});
  }
  document["instances"].push_back({{"id", "a/b-2"}, {"father", "r"}, {"reference", "p"}});
  const TestWorkspace workspace(document.dump());

  VeltraneFindOptions find;
  find.pattern = "*";
  std::ostringstream text, json;
  VeltraneFind(workspace.Get(), find, false, text);
  VeltraneFind(workspace.Get(), find, true, json);
  const VeltraneJson found = VeltraneJson::parse(json.str());
  std::vector<std::string> lines;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), found["occurrences"].size());
  ASSERT_EQ(lines.size(), odd.size() + odd.size() * odd.size() + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const VeltraneJson& ids = found["occurrences"][i]["path"];
    EXPECT_EQ(lines[i], VeltraneOccurrence::Text(ids.get<Ids>()));
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(lines[i], lines[j]);
    VeltraneTreeOptions tree;
    tree.from = lines[i];
    tree.depth = 0;
    std::ostringstream answer;
    VeltraneTree(workspace.Get(), tree, true, answer);
    const VeltraneJson started = VeltraneJson::parse(answer.str());
    EXPECT_EQ(started["occurrence"], lines[i]);
    EXPECT_EQ(started["occurrences"][0]["path"], ids);
  }
}

}  // namespace
