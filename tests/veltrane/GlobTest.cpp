#include <gtest/gtest.h>

#include <string>

#include "VeltraneGlob.h"

namespace {

TEST(Glob, MatchesAsAShellDoes) {
  const struct {
    const char* pattern;
    std::string text;
    bool matches;
  } cases[] = {
      {"bolt", "bolt", true},
      {"bolt", "bolt.1", false},  // the whole text
      {"bolt*", "bolt.1", true},
      {"*bolt*", "wheel.bolt.2", true},
      {"*", "", true},
      {"", "", true},
      {"?", "", false},
      {"b?lt", "bolt", true},
      {"b?lt", "bt", false},
      {"?", "\xc3\xa9", true},  // one character, two bytes
      {"[bw]*", "wheel", true},
      {"[bw]*", "rim", false},
      {"[a-c]x", "bx", true},
      {"[!a-c]x", "bx", false},
      {"[^a-c]x", "dx", true},
      {"[]]", "]", true},  // a ']' first is one of the set
      {"[", "[", true},    // no closing bracket: itself
      {"\\*", "*", true},  // escaped
      {"\\*", "a", false},
      {"Bolt M?", "Bolt M8", true},
      {"*a*a*a*a*a*b", std::string(60, 'a'), false},  // no exponential backtracking
      {"Case", "case", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
    EXPECT_EQ(VeltraneGlob::Match(c.pattern, c.text), c.matches);
  }
}

}  // namespace
