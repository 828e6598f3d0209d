// Our own scanner of the STEP text: its strings, its bounds on tokens, numbers and
// nesting, its refusals by line, the instances it reads whatever their order, its limits
// and its progress. The documents it reads are compared with Open CASCADE's readings in
// StepImportTest.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "StepImport.h"
#include "StepStringDecoder.h"
#include "StepTestText.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFiles = VELTRANE_STEP_TEST_FILES;

// A fixture's text with the first occurrence of from replaced.
std::string Replaced(const char* fixture, const std::string& from, const std::string& to) {
  std::string text = ReadAll(kFiles / fixture);
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// inch.stp with instances added at the end of its data.
std::string Added(const std::string& instances) {
  return Replaced("inch.stp", "ENDSEC;\nEND-ISO", instances + "ENDSEC;\nEND-ISO");
}

// The line, counted from 1, of the first occurrence of what in text.
std::string LineOf(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  return std::to_string(
      1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

std::string RefusalOf(const std::string& text) {
  try {
    ImportStepText(text, "t.stp");
  } catch (const ProductStructureError& e) {
    return e.what();
  }
  return "no error";
}

// Sets an environment variable for the life of the object.
class Environment {
 public:
  Environment(const char* name, const char* value) : _name(name) { ::setenv(name, value, 1); }
  ~Environment() { ::unsetenv(_name); }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  const char* _name;
};

TEST(StepStringDecoder, DecodesAsOpenCascadeDoes) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"plain", "plain"},
      {"it''s", "it's"},
      {"a\\\\b", "a\\b"},
      {"a\\X\\41b", "aAb"},
      {"a\\X\\E9b",
       "a\xC3\xA9"
       "b"},
      {"a\\X2\\00E9263A\\X0\\b",
       "a\xC3\xA9\xE2\x98\xBA"
       "b"},
      {"a\\X2\\D83DDE00\\X0\\b",
       "a\xF0\x9F\x98\x80"
       "b"},
      {"a\\X4\\0001F600\\X0\\b",
       "a\xF0\x9F\x98\x80"
       "b"},
      {"a\\S\\ab",
       "a\xC3\xA1"
       "b"},
      {"a\\PA\\\\S\\ab",
       "a\xC3\xA1"
       "b"},
      {"a\\N\\b", "a\nb"},
      {"a\\T\\b", "a\tb"},
      {"a\\X\\0Ab", "a\nb"},
      // Code points that are none are left out: NUL, a lone surrogate, beyond U+10FFFF.
      {"a\\X\\00b", "ab"},
      {"a\\X2\\DC00\\X0\\b", "ab"},
      {"a\\X4\\00110000\\X0\\b", "ab"},
      // Malformed directives stay as they are written.
      {"a\\Xb", "a\\Xb"},
      {"a\\X\\4", "a\\X\\4"},
      {"a\\S\\", "a\\S\\"},
      {"a\\P\\b", "a\\P\\b"},
      {"a\\F\\b", "a\\F\\b"},
      {"a\\X2\\00E9b", "a\\X2\\00E9b"},
      {"ab\\", "ab\\"},
      // A string written on several lines: the line breaks are not part of it.
      {"Be\nn\r\nch", "Bench"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StepStringDecoder::Decode(c.text, std::char_traits<char>::length(c.text)), c.decoded);
  }
}

// Every token, number and nesting is bounded before anything is stored, and entity
// numbers that Open CASCADE cannot take (at or above 2^31: it crashes at 2^31 and wraps
// at 2^32) are refused naming their line, before anything parses the file; the bounds
// themselves read.
TEST(StepScanner, TokensNumbersAndNestingAreBounded) {
  const std::string tooLong =
      ": a string, comment or other token longer than 16382 bytes, which the STEP parser cannot "
      "read";
  const std::string bigEntity = " is too large: entity numbers must be below 2147483648 (2^31)";
  const std::string bigInteger =
      " is out of range: integers must lie within -9223372036854775807 and 9223372036854775807 "
      "(2^63 - 1)";
  const auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "#3" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  const std::string point = "#9=CARTESIAN_POINT('',(0.0,0.0,0.0));";
  const std::string frame = "#5=PRODUCT('bench','Bench','',(#3));";
  const struct {
    const char* name;
    std::string text;
    std::string refused;  // after "t.stp: line N", or after "t.stp: " with no at; empty: read
    std::string at;       // what the line is found by
  } cases[] = {
      // Entity numbers of 2^31 and 2^32 are refused in StepImportTest's hostile tables.
      {"the largest entity number", Added("#2147483647=LINE('',#31,#33);\n"), "", ""},
      {"an entity number of 2^64", Added("#18446744073709551616=LINE('',#31,#33);\n"),
       ": the entity number #18446744073709551616" + bigEntity, "#18446744073709551616="},
      {"a reference to 2^31 in a skipped instance",
       Replaced("inch.stp", "#34=LINE('',#31,#33);", "#34=LINE('',#2147483648,#33);"),
       ": the entity number #2147483648" + bigEntity, "#34="},
      {"a reference to 2^32 in a read instance",
       Replaced("inch.stp", "#7,#25,$);", "#7,#4294967296,$);"),
       ": the entity number #4294967296" + bigEntity, "#62="},
      // Integers of an instance that is read: a scale of one Cartesian operator.
      {"the largest integer", Replaced("operator.stp", "#38,1.,#37", "#38,9223372036854775807,#37"),
       "the assembly usage #40 (id \"p1\"): its placement #39 scales or mirrors the component; "
       "only rigid placements are read",
       ""},
      {"an integer of 2^63", Replaced("operator.stp", "#38,1.,#37", "#38,9223372036854775808,#37"),
       ": the integer 9223372036854775808" + bigInteger, "#39="},
      {"an integer of -2^63",
       Replaced("operator.stp", "#38,1.,#37", "#38,-9223372036854775808,#37"),
       ": the integer -9223372036854775808" + bigInteger, "#39="},
      {"the longest type name",
       Replaced("inch.stp", "#34=LINE(", "#34=" + std::string(16382, 'L') + "("), "", ""},
      {"a type name one byte longer",
       Replaced("inch.stp", "#34=LINE(", "#34=" + std::string(16383, 'L') + "("), tooLong, "#34="},
      {"a long run of digits in a skipped instance",
       Replaced("inch.stp", "VECTOR('',#32,10.)",
                "VECTOR('',#32,1" + std::string(16382, '0') + ".)"),
       tooLong, "#33="},
      {"a long enumeration in a read instance",
       Replaced("inch.stp", ".MILLI.,.METRE.)", "." + std::string(16382, 'M') + ".,.METRE.)"),
       tooLong, "#13="},
      {"a long binary",
       Replaced("inch.stp", "VECTOR('',#32,10.)",
                "VECTOR('',#32,\"" + std::string(16382, '0') + "\")"),
       tooLong, "#33="},
      {"the deepest nesting read",
       Replaced("inch.stp", frame, "#5=PRODUCT('bench','Bench','',(" + nested(62) + "));"), "", ""},
      {"a nesting one deeper",
       Replaced("inch.stp", frame, "#5=PRODUCT('bench','Bench','',(" + nested(63) + "));"),
       ": parameters nested deeper than 64 lists", "#5="},
      {"deep nesting in a skipped instance",
       Replaced("inch.stp", "#34=LINE('',#31,#33);", "#34=LINE('',#31,#33," + nested(10000) + ");"),
       "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string what = RefusalOf(c.text);
    if (c.refused.empty())
      EXPECT_EQ(what, "no error");
    else if (c.at.empty())
      EXPECT_EQ(what, "t.stp: " + c.refused);
    else
      EXPECT_EQ(what, "t.stp: line " + LineOf(c.text, c.at) + c.refused);
  }
}

// What breaks the text is refused with one message that names its line; what breaks the
// structure, by the number of the entity.
TEST(StepScanner, RefusalsNameTheLineOrTheEntity) {
  const std::string usage = "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,#25,$);";
  const struct {
    const char* name;
    std::string text;
    std::string message;  // after "t.stp: "; LINE stands for the line of at
    std::string at;
  } cases[] = {
      {"an instance without its semicolon",
       Replaced("inch.stp", "#34=LINE('',#31,#33);", "#34=LINE('',#31,#33)"),
       "syntax error: line LINE: unexpected \"#35\", expecting \";\"", "#35="},
      {"a parenthesis too many",
       Replaced("inch.stp", "#34=LINE('',#31,#33);", "#34=LINE('',#31,#33));"),
       "syntax error: line LINE: unexpected \")\", expecting \";\"", "#34="},
      {"text between instances", Replaced("inch.stp", "#34=LINE(", "junk\n#34=LINE("),
       "syntax error: line LINE: unexpected \"junk\", expecting an entity instance or \"ENDSEC;\"",
       "junk"},
      {"a slash in a skipped instance",
       Replaced("inch.stp", "#34=LINE('',#31,#33);", "#34=LINE('',#31/#33);"),
       "syntax error: line LINE: unexpected \"/\"", "#34="},
      {"a missing parameter in a read instance",
       Replaced("inch.stp", "#9=CARTESIAN_POINT('',(0.0,0.0,0.0));",
                "#9=CARTESIAN_POINT('',(0.0,,0.0));"),
       "syntax error: line LINE: a parameter is missing before \",\"", "#9="},
      {"a data section with parameters", Replaced("inch.stp", "DATA;", "DATA('a',('b'));"),
       "syntax error: line LINE: unexpected \"(\", expecting \";\"", "DATA"},
      {"a string left open", Replaced("inch.stp", "#34=LINE('',", "#34=LINE('"),
       "truncated STEP file (it does not end with \"END-ISO-10303-21;\")", ""},
      {"a number defined twice",
       Replaced("inch.stp", "#31=CARTESIAN_POINT(", "#30=CARTESIAN_POINT("),
       "line LINE: #30 is defined a second time; a file defines each entity number once",
       "#30=CARTESIAN_POINT("},
      {"a reference to an entity not in the file",
       Replaced("inch.stp", usage,
                "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,#999,$);"),
       "#62 (NEXT_ASSEMBLY_USAGE_OCCURRENCE): Parameter n0.5 "
       "(product_definition_relationship.related_product_definition) refers to #999, which the "
       "file does not define",
       ""},
      {"a type named in lower case, which is no type read here",
       Replaced("inch.stp", "#5=PRODUCT(", "#5=product("),
       "#6 (PRODUCT_DEFINITION_FORMATION): Parameter n0.3 (of_product) : Entity has illegal type",
       ""},
      {"a usage left out",
       Replaced("inch.stp", usage,
                "#62=NEXT_ASSEMBLY_USAGE_OCCURRENCE('leg-1','front leg','',#7,$,$);"),
       "#62 (NEXT_ASSEMBLY_USAGE_OCCURRENCE): Parameter n0.5 "
       "(product_definition_relationship.related_product_definition) not an Entity",
       ""},
      {"the first failure in the file's order",
       Replaced("inch.stp", "#12=AXIS2_PLACEMENT_3D('',#9,#10,#11);",
                "#12=AXIS2_PLACEMENT_3D('',#9,#5,#11);"),
       "#12 (AXIS2_PLACEMENT_3D): Parameter n0.3 (axis) : Entity has illegal type", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message = c.message;
    const std::size_t line = message.find("LINE");
    if (line != std::string::npos) message.replace(line, 4, LineOf(c.text, c.at));
    EXPECT_EQ(RefusalOf(c.text), "t.stp: " + message);
  }
}

// The instances of a file, in file order, each with the lines it takes.
std::vector<std::string> Instances(const std::string& data) {
  std::vector<std::string> instances;
  std::size_t at = 0;
  while ((at = data.find('#', at)) != std::string::npos) {
    const std::size_t end = data.find(";\n", at);
    instances.push_back(data.substr(at, end + 2 - at));
    at = end + 2;
  }
  return instances;
}

// The instances that are read only where the structure refers to them (points,
// directions, placements, representations, contexts, units, ...), as opposed to those
// the structure starts from.
bool ReadWhereUsed(std::string instance) {
  instance.erase(std::remove(instance.begin(), instance.end(), ' '), instance.end());
  for (const char* root :
       {"=PRODUCT(", "=PRODUCT_DEFINITION_FORMATION(", "=PRODUCT_DEFINITION(",
        "=NEXT_ASSEMBLY_USAGE_OCCURRENCE(", "=PRODUCT_DEFINITION_SHAPE(",
        "=SHAPE_DEFINITION_REPRESENTATION(", "=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(",
        "=(REPRESENTATION_RELATIONSHIP(", "=SHAPE_REPRESENTATION_RELATIONSHIP(",
        "=PRODUCT_DEFINITION_REFERENCE"})
    if (instance.find(root) != std::string::npos) return false;
  return true;
}

// A file whose instances read where used are all moved before the others (each is passed
// before anything refers to it, and read again from its part of the file), after them
// (each is wanted before it comes), or written in reverse: the same document.
TEST(StepScanner, AnyOrderOfTheInstancesReadsTheSame) {
  const auto reordered = [](const std::string& text, int order) {
    const std::size_t data = text.find("DATA;\n") + 6;
    const std::size_t end = text.rfind("ENDSEC;");
    std::vector<std::string> roots, used;
    for (const std::string& instance : Instances(text.substr(data, end - data)))
      (ReadWhereUsed(instance) ? used : roots).push_back(instance);
    if (order == 2) std::reverse(used.begin(), used.end());
    std::string body;
    for (const std::string& instance : order == 1 ? roots : used) body += instance;
    for (const std::string& instance : order == 1 ? used : roots) body += instance;
    return text.substr(0, data) + body + text.substr(end);
  };
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* fixture : {"inch.stp", "mapped-items.stp", "operator.stp", "two-item-part.stp",
                              "other-file.stp", "repeated-usage-ids.stp"})
    files.emplace_back(fixture, ReadAll(kFiles / fixture));
  // Large enough that what refers to an instance is far from it, in another part of the
  // file than the one read again.
  files.emplace_back("flat", FlatAssembly(4000));
  for (const auto& [name, text] : files) {
    const ProductStructure expected = ImportStepText(text, "t.stp");
    for (int order : {0, 1, 2}) {
      SCOPED_TRACE(name + " in order " + std::to_string(order));
      EXPECT_TRUE(ImportStepText(reordered(text, order), "t.stp") == expected);
    }
  }
}

// Chains as long as a file may make them, of representations each mapping the one before
// (and so on the stack of a reader that follows them by calls) and of units each defined
// by the one before, read in time linear in the file, either way round: the part's shape
// holds geometry; a unit of a chain longer than a few links has no size.
TEST(StepScanner, LongChainsOfReferencesAreReadWithoutDepth) {
  constexpr int kLinks = 100000;
  const auto chain = [](bool newestFirst) {
    std::vector<std::string> links;
    // #100 the first representation, of a line; then each maps the one before.
    links.push_back("#100=SHAPE_REPRESENTATION('',(#34),#20);\n");
    for (int k = 1; k < kLinks; ++k) {
      const int n = 100 + 3 * k;
      links.push_back("#" + std::to_string(n) + "=REPRESENTATION_MAP(#12,#" +
                      std::to_string(k == 1 ? 100 : n - 1) + ");\n#" + std::to_string(n + 1) +
                      "=MAPPED_ITEM('',#" + std::to_string(n) + ",#12);\n#" +
                      std::to_string(n + 2) + "=SHAPE_REPRESENTATION('',(#" +
                      std::to_string(n + 1) + "),#20);\n");
    }
    if (newestFirst) std::reverse(links.begin(), links.end());
    std::string text;
    for (const std::string& link : links) text += link;
    return text;
  };
  const std::string last = "#" + std::to_string(100 + 3 * (kLinks - 1) + 2);
  for (const bool newestFirst : {false, true}) {
    SCOPED_TRACE(newestFirst ? "each before what it maps" : "each after what it maps");
    const std::string text =
        Replaced("inch.stp", "#37=SHAPE_DEFINITION_REPRESENTATION(#26,#36);",
                 "#37=SHAPE_DEFINITION_REPRESENTATION(#26," + last + ");\n" + chain(newestFirst));
    const ProductStructure doc = ImportStepText(text, "t.stp");
    std::vector<std::string> fathers;
    for (const PSRepInstance& r : doc.repInstances) fathers.push_back(r.father);
    EXPECT_EQ(fathers, (std::vector<std::string>{"leg", "top"}));
  }
  std::string units;
  for (int k = 1; k < kLinks; ++k) {
    const int n = 100 + 2 * k;
    units += "#" + std::to_string(n) + "=LENGTH_MEASURE_WITH_UNIT(LENGTH_MEASURE(2.),#" +
             std::to_string(k == 1 ? 16 : n - 1) + ");\n#" + std::to_string(n + 1) +
             "=(CONVERSION_BASED_UNIT('U',#" + std::to_string(n) +
             ")LENGTH_UNIT()NAMED_UNIT(#14));\n";
  }
  const std::string longUnit = "#" + std::to_string(100 + 2 * (kLinks - 1) + 1);
  std::string text = Replaced("inch.stp", "GLOBAL_UNIT_ASSIGNED_CONTEXT((#16,#17,#18))",
                              "GLOBAL_UNIT_ASSIGNED_CONTEXT((" + longUnit + ",#17,#18))");
  text.insert(text.rfind("ENDSEC;"), units);
  EXPECT_EQ(RefusalOf(text), "t.stp: the length unit " + longUnit +
                                 " (\"U\"), of the representation context #20, has no size that "
                                 "can be read (a conversion factor above 0, in a length unit); "
                                 "placements in it cannot be converted");
}

// The reading runs in veltrane's process: its limits bound what the scan holds and the
// time it takes, in the words of the contained reader's.
TEST(StepScanner, TheLimitsBoundTheReadingInThisProcess) {
  const std::string flat = FlatAssembly(20000);
  {
    const Environment limit("VELTRANE_STEP_MEMORY_LIMIT", "1");
    EXPECT_EQ(RefusalOf(flat),
              "t.stp: the STEP reader ran out of memory (limit 1 MB); VELTRANE_STEP_MEMORY_LIMIT "
              "sets the limit");
  }
  {
    // One list of a million items, in a representation that the structure reads.
    std::string items = "(#9";
    for (int i = 0; i < 1000000; ++i) items += ",#9";
    const Environment limit("VELTRANE_STEP_MEMORY_LIMIT", "8");
    EXPECT_EQ(RefusalOf(Replaced("inch.stp", "#21=SHAPE_REPRESENTATION('',(#12)",
                                 "#21=SHAPE_REPRESENTATION(''," + items + ")")),
              "t.stp: the STEP reader ran out of memory (limit 8 MB); VELTRANE_STEP_MEMORY_LIMIT "
              "sets the limit");
  }
  {
    const Environment limit("VELTRANE_STEP_TIME_LIMIT", "1e-9");
    EXPECT_EQ(RefusalOf(flat),
              "t.stp: the STEP reader did not finish within 1e-09 s (VELTRANE_STEP_TIME_LIMIT sets "
              "the limit)");
  }
  const Environment limit("VELTRANE_STEP_MEMORY_LIMIT", "64");
  EXPECT_EQ(ImportStepText(flat, "t.stp").instances.size(), 20000u);
}

// While the file is read, the progress is the share of its bytes that the scan has
// passed: one report per megabyte.
TEST(StepScanner, TheProgressOfTheReadingIsTheShareOfTheBytes) {
  const fs::path file =
      fs::temp_directory_path() / ("veltrane-progress-" + std::to_string(::getpid()) + ".stp");
  const std::string text = FlatAssembly(20000);
  std::ofstream(file, std::ios::binary) << text;
  std::vector<double> reading;
  bool building = false;
  ImportStep(file.string(), [&](double fraction, const std::string& stage) {
    if (stage == "reading") {
      EXPECT_FALSE(building) << "reading after building";
      reading.push_back(fraction);
    } else {
      building = true;
    }
  });
  fs::remove(file);
  const double size = static_cast<double>(text.size());
  ASSERT_EQ(reading.size(), 1 + text.size() / (std::size_t(1) << 20));
  EXPECT_EQ(reading[0], 0.0);
  for (std::size_t k = 1; k < reading.size(); ++k) {
    SCOPED_TRACE(k);
    // Reported after the instance that passes the k-th megabyte.
    EXPECT_GE(reading[k] * size, static_cast<double>(k << 20));
    EXPECT_LT(reading[k] * size, static_cast<double>((k << 20) + 200));
  }
  EXPECT_TRUE(building);
}

}  // namespace
