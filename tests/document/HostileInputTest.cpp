// Input made to hurt the reader: huge, deep, out of range, named after the host's own
// types, endless. Each is generated here; each must cost the reader what its size
// costs and end in one bounded message or in the right document.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PSChecker.h"
#include "PSJsonReader.h"
#include "PSText.h"

namespace {

const std::string kHead = R"({"format": "veltrane-product-structure/1", "root": "a", )";

std::string Refusal(const std::string& text) {
  try {
    PSJsonReader::Read(text, "t");
  } catch (const ProductStructureError& e) {
    return e.what();
  }
  return "(accepted)";
}

// One root holding n instances of one leaf, in one line.
std::string Wide(std::size_t n, const std::string& lastInstanceExtra = "") {
  std::string text = kHead + R"("references": [{"id": "a"}, {"id": "leaf"}], "instances": [)";
  for (std::size_t i = 0; i < n; ++i) {
    if (i) text += ",";
    text += R"({"id": "i)" + std::to_string(i) + R"(", "father": "a", "reference": "leaf")";
    if (i + 1 == n) text += lastInstanceExtra;
    text += "}";
  }
  return text + "]}";
}

// Many siblings are read in one pass (a fault of the last one is still found), and a
// member named twice is still refused, however many objects stand before it.
TEST(HostileInput, ManySiblingsAreReadAndTheirFaultsFound) {
  constexpr std::size_t kSiblings = 100000;
  const ProductStructure read = PSJsonReader::Read(Wide(kSiblings), "t");
  ASSERT_EQ(read.instances.size(), kSiblings);
  EXPECT_EQ(read.instances.back().id, "i" + std::to_string(kSiblings - 1));
  EXPECT_EQ(read.instances.back().reference, "leaf");

  const struct {
    const char* name;
    std::string extra;
    const char* message;
  } faults[] = {
      {"member named twice", R"(, "father": "a")",
       "malformed JSON: the member \"father\" appears twice in one object"},
      {"unknown member", R"(, "colour": "red")",
       "t: instances[99999] (id \"i99999\"): unknown member \"colour\""},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    EXPECT_NE(Refusal(Wide(kSiblings, fault.extra)).find(fault.message), std::string::npos)
        << Refusal(Wide(kSiblings, fault.extra)).substr(0, 300);
  }
}

// The faults of the lists are told in the order of the format's rules, wherever the
// members stand in the file: the top level first, then references before instances.
TEST(HostileInput, FaultsAreToldInTheOrderOfTheRules) {
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"format after a faulty list",
       R"({"instances": [{"id": 1}], "root": "a", "format": "other"})",
       "t: unsupported format \"other\""},
      {"references after faulty instances",
       R"({"format": "veltrane-product-structure/1", "instances": [{"id": 1}],
           "references": [{"id": 2}], "root": "a"})",
       "t: references[0]: id: expected a string"},
      {"the first fault of a list", kHead + R"("references": [{"id": "a"}, {"id": 2}, {"id": 3}]})",
       "t: references[1]: id: expected a string"},
      {"a list that is no array", kHead + R"("references": [{"id": "a"}], "instances": {}})",
       "t: instances: expected an array, found an object"},
      {"a member named twice at the top", kHead + R"("root": "b"})",
       "t:1:62: malformed JSON: the member \"root\" appears twice in one object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = Refusal(c.text);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

// Values nested far deeper than the format needs are refused where the nesting passes
// the limit, in any member; the message quotes none of it.
TEST(HostileInput, DeepNestingIsRefusedAtTheLimit) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"format", R"({"format": )" + deep + R"(, "root": "a"})",
       "t:1:75: values nest deeper than 64 arrays and objects"},
      {"attribute", kHead + R"("references": [{"id": "a", "attributes": {"x": )" + deep + "}}]}",
       "values nest deeper than 64 arrays and objects"},
      {"unknown member", kHead + R"("other": )" + deep + "}",
       "values nest deeper than 64 arrays and objects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = Refusal(c.text);
    EXPECT_NE(message.find(c.message), std::string::npos) << message.substr(0, 300);
    EXPECT_LT(message.size(), 200u);
  }
  // A top level that is no object is refused before its depth matters.
  EXPECT_EQ(Refusal(deep), "t: expected an object, found an array");
  // Just within the limit: 63 arrays in the top-level object, 64 levels.
  const std::string within = std::string(63, '[') + std::string(63, ']');
  EXPECT_NE(Refusal(R"({"format": )" + within + "}").find("unsupported format [[[["),
            std::string::npos);
}

// An integer is 64-bit: one written beyond that range is refused as out of range,
// whether the JSON parser would take it for an unsigned integer or for a real. In a
// placement, where any number is a real, it is one.
TEST(HostileInput, IntegersOutOfRangeAreRefused) {
  const struct {
    const char* literal;
    bool accepted;
  } cases[] = {
      {"9223372036854775807", true},    // 2^63 - 1
      {"-9223372036854775808", true},   // -2^63
      {"9223372036854775808", false},   // 2^63
      {"18446744073709551615", false},  // 2^64 - 1
      {"18446744073709551616", false},  // 2^64
      {"-9223372036854775809", false},  // -2^63 - 1
      {"100000000000000000000000000000", false},
      {"1.8446744073709552e19", true},  // written as a real, it is one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    const std::string text =
        kHead + R"("references": [{"id": "a", "attributes": {"n": )" + c.literal + "}}]}";
    if (c.accepted) {
      EXPECT_NO_THROW(PSJsonReader::Read(text, "t"));
    } else {
      EXPECT_EQ(Refusal(text),
                "t: references[0] (id \"a\"): attributes.n: the integer is out of range");
    }
  }
  const ProductStructure placed = PSJsonReader::Read(
      kHead + R"("references": [{"id": "a"}, {"id": "b"}], "instances": [{"id": "b.1",
      "father": "a", "reference": "b", "placement": {"translation": [18446744073709551616, 0, 0]}}]})",
      "t");
  EXPECT_EQ(placed.instances[0].placement.translation[0], 18446744073709551616.0);
}

// The host's base types carry none of the module's adapters: an object typed so would
// answer nothing, so the reader refuses the name for every kind.
TEST(HostileInput, HostBaseTypesAreRefused) {
  for (const char* type :
       {"PLMCoreReference", "PLMCoreInstance", "PLMCoreRepReference", "PLMCoreRepInstance"}) {
    SCOPED_TRACE(type);
    const std::string text = kHead + R"("references": [{"id": "a"}, {"id": "b"}],
        "instances": [{"id": "b.1", "father": "a", "reference": "b", "type": ")" +
                             type + R"("}]})";
    EXPECT_EQ(Refusal(text), std::string("t: instances[0] (id \"b.1\"): type: \"") + type +
                                 "\" is a base type of the host, which no module's adapters "
                                 "extend; leave \"type\" out for the default type of its kind");
  }
}

// A message quotes a bounded excerpt of what it names, however long that is.
TEST(HostileInput, MessagesQuoteBoundedExcerpts) {
  const std::string huge(1000000, 'x');
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"unknown member", kHead + R"("references": [{"id": "a", ")" + huge + R"(": 1}]})",
       "t: references[0] (id \"a\"): unknown member \"xxxx"},
      {"id", kHead + R"("references": [{"id": ")" + huge + R"(", "name": 5}]})",
       "t: references[0] (id \"xxxx"},
      {"format", R"({"format": ")" + huge + R"("})", "t: unsupported format \"xxxx"},
      {"attribute name",
       kHead + R"("references": [{"id": "a", "attributes": {")" + huge + R"(": []}}]})",
       "t: references[0] (id \"a\"): attributes.xxxx"},
      {"malformed token", R"({"format": )" + huge + "}", "t:1:12: malformed JSON: syntax error"},
      {"number overflow", R"({"format": 1)" + std::string(1000000, '0') + "e999999}",
       "t: malformed JSON: number overflow parsing '10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = Refusal(c.text);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message.substr(0, 300);
    EXPECT_LT(message.size(), 400u) << message.substr(0, 300);
  }
  // The checks after reading quote ids the same way.
  ProductStructure unknown;
  unknown.root = "a";
  unknown.references.push_back({{"a", "", "", {}}});
  PSInstance instance;
  instance.id = "a.1";
  instance.father = huge;
  instance.reference = "a";
  unknown.instances.push_back(instance);
  try {
    PSChecker::Check(unknown, "t");
    ADD_FAILURE() << "accepted";
  } catch (const ProductStructureError& e) {
    EXPECT_EQ(std::string(e.what()), "t: instances[0] (id \"a.1\"): unknown father \"" +
                                         std::string(64, 'x') + "...\" (1000000 bytes)");
  }
}

TEST(HostileInput, PositionsCountLinesAcrossBlocks) {
  // A fault far past the first block of a file, on line 200,001.
  std::string text = kHead + "\"references\": [\n";
  for (int i = 0; i < 200000; ++i) text += "{\"id\": \"r" + std::to_string(i) + "\"},\n";
  text += "{\"id\": \"last\"},, ]}";
  EXPECT_EQ(Refusal(text),
            "t:200002:16: malformed JSON: syntax error while parsing value - "
            "unexpected ','; expected '[', '{', or a literal");
}

TEST(Text, EscapesControlCharactersAndCutsExcerpts) {
  const struct {
    std::string text;
    const char* escaped;
    const char* quoted;
  } cases[] = {
      {"plain", "plain", "\"plain\""},
      {"two\nlines\r\t", "two\\nlines\\r\\t", "\"two\\nlines\\r\\t\""},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07", "\"nul\\x00bell\\x07\""},
      {"esc\x1b[2Jdel\x7f", "esc\\x1B[2Jdel\\x7F", "\"esc\\x1B[2Jdel\\x7F\""},
      {"c1\xc2\x9b"
       "e\xc3\xa9",
       "c1\\u009Be\xc3\xa9", "\"c1\\u009Be\xc3\xa9\""},
      {"q\"b\\", "q\"b\\", "\"q\\\"b\\\\\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(PSText::Escaped(c.text), c.escaped);
    EXPECT_EQ(PSText::Quoted(c.text), c.quoted);
  }
  // Cut at a character boundary: 63 ASCII bytes, then a two-byte character across 64.
  const std::string cut = std::string(63, 'a') + "\xc3\xa9" + std::string(100, 'b');
  EXPECT_EQ(PSText::Quoted(cut), "\"" + std::string(63, 'a') + "...\" (165 bytes)");
  EXPECT_EQ(PSText::Excerpt(std::string(64, 'a')), std::string(64, 'a'));
  EXPECT_EQ(PSText::Excerpt(std::string(65, 'a')), std::string(64, 'a') + "... (65 bytes)");
}

}  // namespace
