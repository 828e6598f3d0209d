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

enum class Checked { kNo, kYes };

// The message that refuses text, read alone or also checked.
std::string Refusal(const std::string& text, Checked checked = Checked::kNo) {
  try {
    const ProductStructure read = PSJsonReader::Read(text, "t");
    if (checked == Checked::kYes) PSChecker::Check(read, "t");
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
// answer nothing, so the checks refuse the name for every kind.
TEST(HostileInput, HostBaseTypesAreRefused) {
  for (const char* type :
       {"PLMCoreReference", "PLMCoreInstance", "PLMCoreRepReference", "PLMCoreRepInstance"}) {
    SCOPED_TRACE(type);
    const std::string text = kHead + R"("references": [{"id": "a"}, {"id": "b"}],
        "instances": [{"id": "b.1", "father": "a", "reference": "b", "type": ")" +
                             type + R"("}]})";
    EXPECT_EQ(Refusal(text, Checked::kYes),
              std::string("t: instances[0] (id \"b.1\"): type: \"") + type +
                  "\" is a base type of the host, which no module's adapters "
                  "extend; leave \"type\" out for the default type of its kind");
  }
  // In every list, whatever the kind of the object and of the base type.
  const std::string shape = R"("representationReferences": [{"id": "s")";
  const struct {
    const char* list;
    std::string text;
    const char* message;
  } lists[] = {
      {"references", kHead + R"("references": [{"id": "a", "type": "PLMCoreInstance"}]})",
       "t: references[0] (id \"a\"): type: \"PLMCoreInstance\" is a base type of the host"},
      {"representationReferences",
       kHead + R"("references": [{"id": "a"}], )" + shape + R"(, "type": "PLMCoreReference"}]})",
       "t: representationReferences[0] (id \"s\"): type: \"PLMCoreReference\" is a base type"},
      {"representationInstances",
       kHead + R"("references": [{"id": "a"}], )" + shape + R"(}], "representationInstances": [
           {"id": "s.1", "father": "a", "reference": "s", "type": "PLMCoreRepInstance"}]})",
       "t: representationInstances[0] (id \"s.1\"): type: \"PLMCoreRepInstance\" is a base"},
  };
  for (const auto& c : lists) {
    SCOPED_TRACE(c.list);
    const std::string message = Refusal(c.text, Checked::kYes);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
}

// An empty type names no type: it is refused, with the way to the default type.
TEST(HostileInput, AnEmptyTypeIsRefused) {
  EXPECT_EQ(Refusal(kHead + R"("references": [{"id": "a", "type": ""}]})"),
            "t: references[0] (id \"a\"): type: the type is empty; leave \"type\" out for the "
            "default type of its kind");
  EXPECT_EQ(PSJsonReader::Read(kHead + R"("references": [{"id": "a"}]})", "t").references[0].type,
            "");
}

// One string or number holds at most kMaxToken bytes: the reading ends at the bound,
// naming where the token starts, wherever it stands; one at the bound is read.
TEST(HostileInput, StringsAndNumbersAreBounded) {
  const std::size_t bound = PSJsonReader::kMaxToken;
  const std::string longest(bound, 'x');
  const ProductStructure read = PSJsonReader::Read(
      kHead + R"("references": [{"id": "a", "name": ")" + longest + R"("}]})", "t");
  EXPECT_EQ(read.references[0].name.size(), bound);
  // Escapes count as the bytes they are written with.
  std::string escaped;
  for (std::size_t i = 0; i < bound / 2; ++i) escaped += "\\n";
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"name", kHead + "\n" + R"("references": [{"id": "a", "name": ")" + longest + "x\"}]}",
       "t:2:36: a string longer than 16 MiB, the most that one JSON string or number may hold"},
      {"key", R"({")" + longest + R"(x": 1})", "t:1:2: a string longer than 16 MiB"},
      {"escapes", R"({"format": ")" + escaped + "x\"}", "t:1:12: a string longer than 16 MiB"},
      {"number", R"({"format": -)" + std::string(bound, '1') + "}",
       "t:1:12: a number longer than 16 MiB"},
      {"unclosed", R"({"format": ")" + std::string(bound + 1, 'x'),
       "t:1:12: a string longer than 16 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal(c.text).substr(0, std::string(c.message).size()), c.message);
  }
}

// Between two strings or numbers the parser keeps every byte it reads: a run of
// whitespace, literals or brackets ends the reading at the bound, at the byte past it,
// however many lines it spans; one at the bound is read.
TEST(HostileInput, RunsWithoutAStringOrNumberAreBounded) {
  const std::size_t bound = PSJsonReader::kMaxToken;
  std::string trues = "[";
  std::string brackets = "[";
  while (trues.size() < bound) trues += "true,";
  while (brackets.size() < bound) brackets += "[],";
  const std::string lines = std::string(1000, '\n') + std::string(bound, ' ');
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"spaces", "{" + std::string(bound, ' ') + "}", "t:1:16777217: more than 16 MiB"},
      {"lines", R"({"format": )" + lines + "1}", "t:1001:16776215: more than 16 MiB"},
      {"literals", R"({"x": )" + trues + "true]}", "t:1:16777221: more than 16 MiB"},
      {"brackets", R"({"x": )" + brackets + "[]]}", "t:1:16777221: more than 16 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = Refusal(c.text);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message.substr(0, 300);
    EXPECT_NE(message.find("MiB without a JSON string or number (whitespace, literals and "
                           "brackets only)"),
              std::string::npos)
        << message.substr(0, 300);
  }
  // At the bound after a string, and again after the next one: read.
  const std::string gap(bound - 1, ' ');
  const ProductStructure read =
      PSJsonReader::Read(R"({"format": "veltrane-product-structure/1",)" + gap + R"("root": "a",)" +
                             gap + R"("references": [{"id": "a"}]})",
                         "t");
  EXPECT_EQ(read.root, "a");
}

// A value whose content no check reads is dropped as it is parsed, whatever it holds:
// the faults are told as before, in the same order, and members named twice inside it
// are still refused.
TEST(HostileInput, ValuesNoCheckReadsAreDroppedAsTheyCome) {
  // Each many times its size as JSON: 8 MiB of numbers, of arrays of strings, of
  // members.
  const std::size_t size = std::size_t{8} << 20;
  std::string zeros = "[0";
  while (zeros.size() < size) zeros += ",0";
  zeros += "]";
  std::string strings = "[\"\"";
  while (strings.size() < size) strings += R"(,["x"])";
  strings += "]";
  std::string objects = R"({"a": )" + zeros + R"(, "b": [{"k": 1}, {"k": 2)";
  for (std::size_t i = 0; objects.size() < 2 * size; ++i)
    objects += R"(, "k)" + std::to_string(i) + R"(": [true])";
  objects += "}]}";
  const std::string none;
  const std::string instance = kHead +
                               R"("references": [{"id": "a"}, {"id": "b"}], "instances": [{"id":
      "b.1", "father": "a", "reference": "b", "placement": )";
  // The text of each case is prefix + value + suffix, made one at a time.
  const struct {
    const char* name;
    std::string prefix;
    const std::string& value;
    std::string suffix;
    const char* message;
  } cases[] = {
      {"unknown top-level members", R"({"x": )", zeros, R"(, "y": [], "z": {}})",
       "t: missing \"format\" field (expected \"veltrane-product-structure/1\")"},
      {"the first unknown name in order", kHead + R"("z": 1, "b": )", objects, R"(, "c": 1})",
       "t: unknown member \"b\""},
      {"after a faulty list", kHead + R"("references": [{"id": 1}], "x": )", strings, "}",
       "t: unknown member \"x\""},
      {"member of a list's object", kHead + R"("references": [{"id": "a", "x": )", objects, "}]}",
       "t: references[0] (id \"a\"): unknown member \"x\""},
      {"attribute", kHead + R"("references": [{"id": "a", "attributes": {"n": )", strings, "}}]}",
       "t: references[0] (id \"a\"): attributes.n: expected a boolean, a number or a string, "
       "found an array"},
      {"id", kHead + R"("references": [{"id": )", objects, "}]}",
       "t: references[0]: id: expected a string, found an object"},
      {"object of a list", kHead + R"("references": [)", strings, "]}",
       "t: references[0]: expected an object, found an array"},
      {"rotation", instance + R"({"rotation": )", zeros, "}}]}",
       "t: instances[0] (id \"b.1\"): placement.rotation: expected 9 numbers, found 4194304"},
      {"translation", instance + R"({"translation": [0, 0, )", strings, "]}}]}",
       "t: instances[0] (id \"b.1\"): placement.translation[2]: expected a number, found an "
       "array"},
      {"placement", instance, strings, "}]}",
       "t: instances[0] (id \"b.1\"): placement: expected an object, found an array"},
      {"member of the placement", instance + R"({"x": )", objects, "}}]}",
       "t: instances[0] (id \"b.1\"): placement: unknown member \"x\""},
      {"leftOut", kHead + R"("leftOut": ["a", )", zeros, "]}",
       "t: leftOut[1]: expected a string, found an array"},
      {"leftOut holding numbers", kHead + R"("leftOut": ["a", 1, )", zeros, "]}",
       "t: leftOut[1]: expected a string, found a number"},
      {"modules", kHead + R"("modules": ["a", )", zeros, "]}",
       "t: modules[1]: expected a string, found an array"},
      {"modules after a faulty leftOut", kHead + R"("leftOut": ["a", 1, )", zeros,
       R"(], "modules": ["m", 2]})", "t: modules[1]: expected a string, found a number"},
      {"lengthUnit", kHead + R"("lengthUnit": {"name": "mm", "metres": 0.001, "x": )", objects,
       "}}", "t: lengthUnit: unknown member \"x\""},
      {"lengthUnit's name", kHead + R"("lengthUnit": {"name": )", strings, R"(, "metres": 1}})",
       "t: lengthUnit.name: expected a string, found an array"},
      {"root", R"({"format": "veltrane-product-structure/1", "root": )", objects, "}",
       "t: root: expected a string, found an object"},
      {"a list that is no array", kHead + R"("instances": )", objects, "}",
       "t: instances: expected an array, found an object"},
      {"format", R"({"format": )", zeros, "}",
       "t: unsupported format (an array of more than 64 KiB) (expected "
       "\"veltrane-product-structure/1\")"},
      {"format of less", R"({"format": [0, {"b": [1], "a": 2}]})", none, "",
       "t: unsupported format [0,{\"a\":2,\"b\":[1]}] (expected "
       "\"veltrane-product-structure/1\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal(c.prefix + c.value + c.suffix), c.message);
  }
  // A member named twice inside a dropped value, after much of it, is still refused.
  const std::string twice = R"(, "k": [1], "k": 2})";
  const struct {
    const char* name;
    std::string prefix;
    std::string suffix;
  } duplicates[] = {
      {"top level", R"({"x": {"a": )", twice + "}"},
      {"list's object", kHead + R"("references": [{"id": "a", "x": [{"a": )", twice + "]}]}"},
      {"format", R"({"format": [{"a": )", twice + "]}"},
  };
  for (const auto& c : duplicates) {
    SCOPED_TRACE(c.name);
    const std::string message = Refusal(c.prefix + zeros + c.suffix);
    EXPECT_NE(message.find(": malformed JSON: the member \"k\" appears twice in one object"),
              std::string::npos)
        << message.substr(0, 300);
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
       "t:1:12: malformed JSON: the number 10000"},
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

// Placements that are each finite may, composed down a path, pass the largest number,
// where an absolute placement would be infinite or not a number: a structure whose
// placements can put a part farther than 1e300 from the origin of any reference is
// refused, naming the instance where the reach passes it, from whichever reference a
// tree starts. Up to there it is read.
TEST(HostileInput, PlacementsThatWouldPassTheLargestNumberAreRefused) {
  // A chain r0 -> r1 -> r2 -> r3, instance ik placing r(k) in r(k-1) at (x, 0, 0) turned
  // as rotation says.
  const auto chain = [](const char* x, const char* rotation = "1, 0, 0, 0, 1, 0, 0, 0, 1") {
    std::string text = kHead;
    text.replace(text.find("\"a\""), 3, "\"r0\"");
    text += R"("references": [{"id": "r0"}, {"id": "r1"}, {"id": "r2"}, {"id": "r3"}],
               "instances": [)";
    for (int k = 1; k <= 3; ++k)
      text += std::string(k > 1 ? "," : "") + R"({"id": "i)" + std::to_string(k) +
              R"(", "father": "r)" + std::to_string(k - 1) + R"(", "reference": "r)" +
              std::to_string(k) + R"(", "placement": {"rotation": [)" + rotation +
              R"(], "translation": [)" + x + ", 0, 0]}}";
    return text + "]}";
  };
  const std::string puts = "\"): with the placements below it, its placement puts parts ";
  const std::string beyond =
      " from the origin of its father, farther than 1e+300, beyond which absolute placements "
      "could not be computed";
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"within", chain("3e299"), "(accepted)"},
      {"within, turned", chain("-3e299", "0, -1, 0, 1, 0, 0, 0, 0, 1"), "(accepted)"},
      {"one placement beyond", chain("1.5e300"),
       "t: instances[2] (id \"i3" + puts + "1.5e+300" + beyond},
      {"beyond once composed", chain("4e299"),
       "t: instances[0] (id \"i1" + puts + "1.2e+300" + beyond},
      {"the largest numbers", chain("1.7e308"),
       "t: instances[2] (id \"i3" + puts + "1.7e+308" + beyond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal(c.text, Checked::kYes), c.message);
  }
}

// The parser takes a NUL byte for the end of the input: after the value it and all that
// follows are refused as trailing data, before it as what it is; inside a string it is a
// control character that must be escaped. Found also past the first block of a file.
TEST(HostileInput, ANulByteIsNoEndOfTheInput) {
  using namespace std::string_literals;
  const std::string doc = kHead + R"("references": [{"id": "a"}]})";
  const std::string longValue =
      kHead + R"("references": [{"id": "a"}], "leftOut": [")" + std::string(100000, 'x') + R"("]})";
  const struct {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"NUL, then text", doc + "\0 not JSON {{{"s,
       "t:1:85: malformed JSON: trailing data after the value, from a NUL byte on"},
      {"NUL at the end", doc + "\n\0"s,
       "t:2:1: malformed JSON: trailing data after the value, from a NUL byte on"},
      {"NUL after a long value", longValue + "\0{}"s,
       "t:1:100102: malformed JSON: trailing data after the value, from a NUL byte on"},
      {"NUL inside the value", kHead + "\0"s + R"("references": [{"id": "a"}]})",
       "t:1:57: malformed JSON: a NUL byte, which JSON allows only escaped inside a string"},
      {"NUL in a string", kHead + R"("references": [{"id": "a)" + "\0"s + R"("}]})",
       "t:1:81: malformed JSON: syntax error while parsing value - invalid string: control "
       "character U+0000 (NUL) must be escaped to \\u0000; last read: '\"a<U+0000>'"},
      // Read past, to the check of what the string holds.
      {"escaped NUL in a string", kHead + R"("references": [{"id": "a\u0000"}]})",
       "t: references[0]: the id holds a control character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal(c.text), c.message);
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
      // Line and paragraph separators, and every bidirectional control.
      {"R\xc2\x85x\xe2\x80\xaey\xe2\x80\xa8z\xe2\x80\xa9", "R\\u0085x\\u202Ey\\u2028z\\u2029",
       "\"R\\u0085x\\u202Ey\\u2028z\\u2029\""},
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8"
       "\xe2\x81\xa9\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f",
       "\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069\\u061C\\u200E\\u200F",
       "\"\\u202A\\u202B\\u202C\\u202D\\u2066\\u2067\\u2068\\u2069\\u061C\\u200E\\u200F\""},
      // Their neighbours are characters like any other.
      {"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xf0\x9f\x9a\xb2",
       "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xf0\x9f\x9a\xb2",
       "\"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xf0\x9f\x9a\xb2\""},
      // Bytes that are no character, each shown as itself: a stray continuation byte, a
      // byte never used, a sequence cut short, an overlong form, a surrogate, a value
      // past U+10FFFF.
      {"a\x80z\xff", "a\\x80z\\xFF", "\"a\\x80z\\xFF\""},
      {"cut\xe2\x80", "cut\\xE2\\x80", "\"cut\\xE2\\x80\""},
      {"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80", "\\xC0\\xAF\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80",
       "\"\\xC0\\xAF\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(PSText::Escaped(c.text), c.escaped);
    EXPECT_EQ(PSText::Quoted(c.text), c.quoted);
    EXPECT_EQ(PSText::InQuotes(c.text), c.quoted);
  }
  // Cut at a character boundary: 63 ASCII bytes, then a two-byte character across 64.
  const std::string cut = std::string(63, 'a') + "\xc3\xa9" + std::string(100, 'b');
  EXPECT_EQ(PSText::Quoted(cut), "\"" + std::string(63, 'a') + "...\" (165 bytes)");
  EXPECT_EQ(PSText::Excerpt(std::string(64, 'a')), std::string(64, 'a'));
  EXPECT_EQ(PSText::Excerpt(std::string(65, 'a')), std::string(64, 'a') + "... (65 bytes)");
  // Stray bytes are cut anywhere: the excerpt keeps its 64 of them.
  std::string stray;
  for (int i = 0; i < 64; ++i) stray += "\\x80";
  EXPECT_EQ(PSText::Excerpt(std::string(100, '\x80')), stray + "... (100 bytes)");
  // A separator across the cut is left out whole, not split into stray bytes.
  EXPECT_EQ(PSText::Excerpt(std::string(62, 'a') + "\xe2\x80\xae" + "b"),
            std::string(62, 'a') + "... (66 bytes)");
  // Abridged keeps both ends, each cut at a character.
  EXPECT_EQ(PSText::Abridged("short", 4 * PSText::kExcerpt), "short");
  EXPECT_EQ(PSText::Abridged("ab\xc3\xa9" + std::string(1000, 'x') + "\xc3\xa9yz", 6), "ab...yz");
  EXPECT_EQ(PSText::Abridged("why: " + std::string(100000, 'x') + " is refused", 64),
            "why: " + std::string(27, 'x') + "..." + std::string(21, 'x') + " is refused");
  // InQuotes is whole, however long.
  EXPECT_EQ(PSText::InQuotes(std::string(1000, 'a')), "\"" + std::string(1000, 'a') + "\"");
}

// A long path keeps its start and its file name; a short one is kept whole.
TEST(Text, PathsKeepTheirStartAndTheirFileName) {
  const std::string folders = "/" + std::string(200, 'd') + "/" + std::string(100000, 'e');
  const struct {
    const char* name;
    std::string path;
    std::string shown;
  } cases[] = {
      {"short", "folder/cart.json", "folder/cart.json"},
      {"escaped", "cart\x1b[2J\xe2\x80\xae.json", "cart\\x1B[2J\\u202E.json"},
      {"long folders", folders + "/cart.json", "/" + std::string(31, 'd') + ".../cart.json"},
      {"long file name", folders + "/" + std::string(100, 'f') + ".json",
       "/" + std::string(31, 'd') + "..." + std::string(59, 'f') + ".json"},
      {"no folder", std::string(100000, 'f') + ".json",
       std::string(32, 'f') + "..." + std::string(59, 'f') + ".json"},
      {"Windows", "C:\\" + std::string(200, 'd') + "\\cart.json",
       "C:\\" + std::string(29, 'd') + "...\\cart.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PSText::Path(c.path), c.shown);
  }
}

}  // namespace
