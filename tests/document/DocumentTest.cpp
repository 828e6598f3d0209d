#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "DocumentVariants.h"
#include "KORComponent.h"
#include "KORPSSession.h"
#include "PSChecker.h"
#include "PSFile.h"
#include "PSFileLock.h"
#include "PSInterruptCleanup.h"
#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "PSSessionBuilder.h"
#include "PSSessionExtractor.h"
#include "VeltraneExample.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The types that objects get when the document names none, as veltrane gives them.
PSComponentTypes ExampleTypes() {
  // The order counts: reference, instance, representation reference, representation instance. In
  // kEdges, leaf and shape.1 name no type and get the first and the last of these.
  return {VltTypes::kProduct, VltTypes::kProductInstance, VltTypes::kRepresentation,
          VltTypes::kRepresentationInstance};
}

// An instance of reference under father, placed at the origin.
PSInstance Instance(const std::string& id, const std::string& father,
                    const std::string& reference) {
  PSInstance instance;
  instance.id = id;
  instance.father = father;
  instance.reference = reference;
  return instance;
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty text, with no error of its own.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A document with what the sample lacks: every kind of value at its edges, a type of
// its own, text that JSON must escape, the modules it names.
const char* const kEdges = R"({
  "format": "veltrane-product-structure/1",
  "root": "top",
  "modules": ["VeltraneExample"],
  "references": [
    {"id": "top", "name": "Top \"quoted\" \\ \u00e9", "type": "TestAssembly",
     "attributes": {"b": false, "i": -9223372036854775808, "r": -0.1, "big": 1e300,
                    "s": "", "PLM_ExternalID": "X-1"}},
    {"id": "leaf"}
  ],
  "instances": [
    {"id": "leaf.1", "father": "top", "reference": "leaf",
     "placement": {"rotation": [0, -1, 0, 1, 0, 0, 0, 0, 1], "translation": [0.1, -2.5e-7, 3]},
     "attributes": {"V_IsFixedInstance": true}}
  ],
  "representationReferences": [{"id": "shape", "attributes": {"V_format": "mesh"}}],
  "representationInstances": [{"id": "shape.1", "father": "leaf", "reference": "shape"}]
})";

// The tests build a new session for each document; what they share is the set of types declared
// below.
class DocumentTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. TestAssembly, the type that top names in
  // kEdges, is declared last because it goes under VltProduct.
  static void SetUpTestSuite() {
    VltInstallExample();
    KORExtensionDictionary::DeclareType("TestAssembly", "VltProduct");
  }
};

TEST_F(DocumentTest, LoadSaveLoadGivesTheSameStructure) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {{"sample", Slurp(VELTRANE_SAMPLE_JSON)}, {"edges", kEdges}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProductStructure read = PSJsonReader::Read(c.text, c.name);
    ASSERT_FALSE(read.references.empty());
    KORPSSession session;
    PSSessionBuilder::Build(read, session, c.name, ExampleTypes());
    const ProductStructure extracted =
        PSSessionExtractor::Extract(session, PSSessionExtractor::Beside(read), ExampleTypes());
    EXPECT_TRUE(extracted == read);
    const std::string saved = PSJsonWriter::Write(extracted);
    EXPECT_TRUE(PSJsonReader::Read(saved, "saved") == read) << saved;
    // Writing is stable: the saved form saved again is the same text.
    EXPECT_EQ(PSJsonWriter::Write(PSJsonReader::Read(saved, "saved")), saved);
  }
}

// Looks at the session's own objects: a change made on the way in and undone on the way out would
// pass the round trip unseen.
TEST_F(DocumentTest, ValuesAndTypesSurviveAsTheyWere) {
  const ProductStructure read = PSJsonReader::Read(kEdges, "edges");
  KORPSSession session;
  PSSessionBuilder::Build(read, session, "edges", ExampleTypes());
  const KORPSObject* top = session.Find("top");
  // ASSERT ends the test on a missing object, which the lines below would otherwise dereference.
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->TypeName(), "TestAssembly");
  EXPECT_EQ(session.Find("leaf")->TypeName(), "VltProduct");
  EXPECT_EQ(session.Find("shape.1")->TypeName(), "VltRepresentationInstance");
  EXPECT_EQ(top->Name(), "Top \"quoted\" \\ \xc3\xa9");
  const KORPSValue* i = top->FindAttribute("i");
  ASSERT_NE(i, nullptr);
  // The lowest 64-bit integer must stay an integer and not turn into a real. One step above the
  // highest, 9223372036854775808, is refused in the table of bad documents.
  EXPECT_EQ(i->kind, KORPSValue::Integer);
  EXPECT_EQ(i->integer, INT64_MIN);
  ASSERT_NE(top->FindAttribute("r"), nullptr);
  EXPECT_EQ(top->FindAttribute("r")->kind, KORPSValue::Real);
  EXPECT_EQ(top->FindAttribute("b")->kind, KORPSValue::Boolean);
  const KORMathTransformation& p = session.Find("leaf.1")->Placement();
  // The -1 is the second of the nine numbers in the document. With rows and columns swapped, the
  // fourth number, 1, would be found here.
  EXPECT_EQ(p.Rotation(0, 1), -1.0);
  // Exact comparison is right here: the document's text and this literal denote the same double,
  // and nothing is computed in between.
  EXPECT_EQ(p.Translation(1), -2.5e-7);
  EXPECT_EQ(session.Find("leaf")->Name(), "leaf");  // a missing name is the id
}

// The members of the top level that a document may leave out (the modules it names,
// its length unit, the lines of what its source left out) are read, written in their
// place and read back as they were; a document without one writes none of it.
TEST_F(DocumentTest, OptionalTopLevelMembersSurviveWritingAndReading) {
  const std::string text = R"({"format": "veltrane-product-structure/1", "root": "a",
    "modules": ["VeltraneExample", "Other.Module"],
    "lengthUnit": {"name": "inch", "metres": 0.0254},
    "references": [{"id": "a"}],
    "leftOut": ["product \"raw\" (id \"R-1\"): no assembly uses it", ""]})";
  const ProductStructure read = PSJsonReader::Read(text, "t");
  EXPECT_EQ(read.modules, (std::vector<std::string>{"VeltraneExample", "Other.Module"}));
  EXPECT_EQ(read.lengthUnit.name, "inch");
  EXPECT_EQ(read.lengthUnit.metres, 0.0254);
  EXPECT_EQ(read.leftOut,
            (std::vector<std::string>{"product \"raw\" (id \"R-1\"): no assembly uses it", ""}));
  const std::string written = PSJsonWriter::Write(read);
  EXPECT_TRUE(PSJsonReader::Read(written, "written") == read) << written;
  // The modules and the unit follow the root; what was left out comes last.
  const char* const order[] = {"\"root\"",
                               "\"modules\"",
                               "\"lengthUnit\"",
                               "\"references\"",
                               "\"representationInstances\"",
                               "\"leftOut\""};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_NE(written.find(order[i]), std::string::npos) << written;
    EXPECT_LT(written.find(order[i - 1]), written.find(order[i])) << written;
  }

  const struct {
    const char* name;
    std::function<void(ProductStructure&)> clear;
    std::vector<const char*> absent;
  } plains[] = {
      {"no modules", [](ProductStructure& s) { s.modules.clear(); }, {"modules"}},
      {"no unit", [](ProductStructure& s) { s.lengthUnit = PSLengthUnit(); }, {"lengthUnit"}},
      {"nothing left out", [](ProductStructure& s) { s.leftOut.clear(); }, {"leftOut"}},
      {"none of them",
       [](ProductStructure& s) {
         s.modules.clear();
         s.lengthUnit = PSLengthUnit();
         s.leftOut.clear();
       },
       {"modules", "lengthUnit", "leftOut"}},
  };
  for (const auto& c : plains) {
    SCOPED_TRACE(c.name);
    ProductStructure plain = read;
    c.clear(plain);
    const std::string plainText = PSJsonWriter::Write(plain);
    for (const char* member : c.absent)
      EXPECT_EQ(plainText.find(member), std::string::npos) << member << " in " << plainText;
    EXPECT_TRUE(PSJsonReader::Read(plainText, "plain") == plain);
    EXPECT_FALSE(plain == read);
  }
  // An empty list of modules names none: read, it is left out when written.
  const ProductStructure none = PSJsonReader::Read(
      R"({"format": "veltrane-product-structure/1", "root": "a", "modules": []})", "t");
  EXPECT_TRUE(none.modules.empty());
  EXPECT_EQ(PSJsonWriter::Write(none).find("modules"), std::string::npos);
}

// Every member of the document counts: one that differs from another in a single
// member, whichever, is another document, and writing and reading it back keeps the
// change.
TEST(DocumentMembers, EachOneTakesPartInEqualityAndSurvivesWriting) {
  const ProductStructure full = DocumentVariants::Full();
  ASSERT_TRUE(PSJsonReader::Read(PSJsonWriter::Write(full), "full") == full);
  ProductStructure changed = full;
  std::vector<std::string> members;
  DocumentVariants::EachChange(changed, "", [&](const std::string& member) {
    SCOPED_TRACE(member);
    members.push_back(member);
    EXPECT_FALSE(changed == full);
    const std::string written = PSJsonWriter::Write(changed);
    EXPECT_TRUE(PSJsonReader::Read(written, "written") == changed) << written;
  });
  EXPECT_TRUE(changed == full);
  // The walk reaches into the objects of the lists and into their placements.
  for (const char* member : {"modules", "instances[0].placement.translation",
                             "representationInstances[0].reference", "leftOut"})
    EXPECT_NE(std::find(members.begin(), members.end(), member), members.end()) << member;
}

// A representation reference's geometry file is read, written and read back as it was;
// one without it writes none, and an empty name is refused rather than taken for none.
TEST_F(DocumentTest, GeometryFileSurvivesWritingAndReading) {
  const std::string head = R"({"format": "veltrane-product-structure/1", "root": "a",
    "references": [{"id": "a"}], "representationReferences": [)";
  const ProductStructure read = PSJsonReader::Read(
      head + R"({"id": "s", "geometry": "parts/s \u00e9.stl"}, {"id": "t"}]})", "t");
  ASSERT_EQ(read.repReferences.size(), 2u);
  EXPECT_EQ(read.repReferences[0].geometry, "parts/s \xc3\xa9.stl");
  EXPECT_EQ(read.repReferences[1].geometry, "");
  const std::string written = PSJsonWriter::Write(read);
  EXPECT_TRUE(PSJsonReader::Read(written, "written") == read) << written;
  EXPECT_EQ(written.find("geometry"), written.rfind("geometry")) << written;

  ProductStructure other = read;
  other.repReferences[0].geometry = "parts/other.stl";
  EXPECT_FALSE(other == read);

  const struct {
    const char* name;
    std::string body;
    const char* message;
  } bad[] = {
      {"empty", R"({"id": "s", "geometry": ""}]})",
       "t: representationReferences[0] (id \"s\"): geometry: the name of the geometry file is "
       "empty; leave \"geometry\" out for none"},
      {"not a string", R"({"id": "s", "geometry": 3}]})",
       "representationReferences[0] (id \"s\"): geometry: expected a string, found a number"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    try {
      PSJsonReader::Read(head + c.body, "t");
      ADD_FAILURE() << "read without an error";
    } catch (const ProductStructureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Faults of form and of consistency that the command's own table does not reach.
TEST_F(DocumentTest, BadDocumentsAreRefusedWithWhereAndWhat) {
  const std::string head = R"({"format": "veltrane-product-structure/1", "root": "a", )";
  const struct {
    const char* name;
    std::string body;
    const char* message;
  } cases[] = {
      {"not an object", "[]", "t: expected an object, found an array"},
      {"number beyond any type",
       head + R"("references": [{"id": "a", "attributes": {"x": 1e99999}}]})",
       "t:1:104: malformed JSON: the number 1e99999 is out of range"},
      {"unknown member", head + R"("references": [{"id": "a", "nmae": "A"}]})",
       "t: references[0] (id \"a\"): unknown member \"nmae\""},
      {"id of another type", head + R"("references": [{"id": 7}]})",
       "t: references[0]: id: expected a string, found a number"},
      {"empty id", head + R"("references": [{"id": ""}]})", "references[0]: the id is empty"},
      {"member named twice",
       head + R"("references": [{"id": "r", "attributes": {"a": 1, "a": "x"}}]})",
       "malformed JSON: the member \"a\" appears twice in one object"},
      {"control character in an id", head + R"("references": [{"id": "r"}, {"id": "a\u0000b"}]})",
       "references[1]: the id holds a control character"},
      {"value of no kind", head + R"("references": [{"id": "a", "attributes": {"x": [1]}}]})",
       "references[0] (id \"a\"): attributes.x: expected a boolean, a number or a string"},
      {"integer out of range",
       head + R"("references": [{"id": "a", "attributes": {"x": 9223372036854775808}}]})",
       "attributes.x: the integer is out of range"},
      {"short translation",
       head + R"("references": [{"id": "a"}, {"id": "b"}], "instances": [{"id": "b.1",
           "father": "a", "reference": "b", "placement": {"translation": [1, 2]}}]})",
       "instances[0] (id \"b.1\"): placement.translation: expected 3 numbers, found 2"},
      {"scaling placement",
       head + R"("references": [{"id": "a"}, {"id": "b"}], "instances": [{"id": "b.1",
           "father": "a", "reference": "b", "placement": {"rotation": [2,0,0,0,1,0,0,0,1]}}]})",
       "instances[0] (id \"b.1\"): the placement's rotation is not a rotation"},
      {"mirroring placement",
       head + R"("references": [{"id": "a"}, {"id": "b"}], "instances": [{"id": "b.1",
           "father": "a", "reference": "b", "placement": {"rotation": [-1,0,0,0,1,0,0,0,1]}}]})",
       "the placement's rotation is not a rotation"},
      {"root unknown", R"({"format": "veltrane-product-structure/1", "root": "z"})",
       "t: root: unknown id \"z\""},
      {"root not a reference", head + R"("representationReferences": [{"id": "a"}]})",
       "t: root: \"a\" is a representation reference, not a reference"},
      {"father is an instance", head + R"("references": [{"id": "a"}, {"id": "b"}], "instances": [
           {"id": "b.1", "father": "a", "reference": "b"},
           {"id": "b.2", "father": "b.1", "reference": "b"}]})",
       "instances[1] (id \"b.2\"): the father \"b.1\" is an instance, not a reference"},
      {"representation of a reference",
       head + R"("references": [{"id": "a"}, {"id": "b"}], "representationInstances": [
           {"id": "r.1", "father": "a", "reference": "b"}]})",
       "representationInstances[0] (id \"r.1\"): the reference \"b\" is a reference, not a "
       "representation reference"},
      {"self instance", head + R"("references": [{"id": "a"}], "instances": [
           {"id": "a.1", "father": "a", "reference": "a"}]})",
       "instances[0] (id \"a.1\"): instantiating \"a\" makes a cycle of references: \"a\" -> "
       "\"a\""},
      {"unit without a size", head + R"("lengthUnit": {"name": "mm"}})",
       "t: lengthUnit: missing member \"metres\""},
      {"unit of size 0", head + R"("lengthUnit": {"name": "mm", "metres": 0}})",
       "t: lengthUnit.metres: the size of the unit must be above 0"},
      {"unit of negative size", head + R"("lengthUnit": {"name": "mm", "metres": -0.001}})",
       "t: lengthUnit.metres: the size of the unit must be above 0"},
      {"unit without a name", head + R"("lengthUnit": {"name": "", "metres": 1}})",
       "t: lengthUnit.name: the name is empty"},
      {"unit of another member", head + R"("lengthUnit": {"name": "m", "metres": 1, "scale": 2}})",
       "t: lengthUnit: unknown member \"scale\""},
      {"unit as a string", head + R"("lengthUnit": "mm"})",
       "t: lengthUnit: expected an object, found a string"},
      {"left out as a number", head + R"("leftOut": ["fine", 3]})",
       "t: leftOut[1]: expected a string, found a number"},
      {"modules as a string", head + R"("modules": "VeltraneExample"})",
       "t: modules: expected an array, found a string"},
      {"module as a number", head + R"("modules": ["m", 3]})",
       "t: modules[1]: expected a string, found a number"},
      {"module without a name", head + R"("modules": ["m", ""]})",
       "t: modules[1]: the module name is empty"},
      {"control character in a module", head + R"("modules": ["m\u001b[2J"]})",
       "t: modules[0]: the module name holds a control character"},
      {"module named twice", head + R"("modules": ["m", "n", "m"]})",
       "t: modules[2]: the module is named twice, first as modules[0]"},
      {"type of no kind", head + R"("references": [{"id": "a", "type": "VltProductInstance"}]})",
       "references[0] (id \"a\"): \"a\": the type \"VltProductInstance\" does not descend from "
       "PLMCoreReference"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORPSSession session;
    try {
      PSSessionBuilder::Build(PSJsonReader::Read(c.body, "t"), session, "t", ExampleTypes());
      ADD_FAILURE() << "accepted";
    } catch (const ProductStructureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A chain of references far deeper than a recursive walk could take: built and
// checked, and a cycle closed at its bottom found; progress ends at the total.
TEST_F(DocumentTest, DeepChainsAreBuiltAndTheirCyclesFound) {
  constexpr int kDepth = 10000;
  ProductStructure chain;
  chain.root = "r0";
  for (int i = 0; i <= kDepth; ++i)
    chain.references.push_back({{"r" + std::to_string(i), "", "", {}}});
  for (int i = 0; i < kDepth; ++i)
    chain.instances.push_back(
        Instance("i" + std::to_string(i), "r" + std::to_string(i), "r" + std::to_string(i + 1)));
  KORPSSession session;
  std::vector<std::size_t> progress;
  PSSessionBuilder::Build(chain, session, "chain", PSComponentTypes::HostBaseTypes(),
                          [&](std::size_t done, std::size_t total) {
                            EXPECT_EQ(total, chain.references.size() + chain.instances.size());
                            EXPECT_TRUE(progress.empty() || done > progress.back());
                            progress.push_back(done);
                          });
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), chain.references.size() + chain.instances.size());
  EXPECT_EQ(session.Objects().size(), progress.back());
  EXPECT_EQ(PSChecker::Depth(chain), static_cast<std::size_t>(kDepth) + 1);

  chain.instances.push_back(Instance("back", "r" + std::to_string(kDepth), "r1"));
  try {
    PSChecker::Check(chain, "chain");
    ADD_FAILURE() << "accepted";
  } catch (const ProductStructureError& e) {
    EXPECT_NE(std::string(e.what()).find("(id \"back\"): instantiating \"r1\" makes a cycle"),
              std::string::npos)
        << std::string(e.what()).substr(0, 200);
  }
}

// The depth is the longest chain of references from the root, however often a
// reference is reached: P holds A and B, A holds B, B holds W.
TEST(DocumentDepth, IsTheLongestChainOfReferences) {
  ProductStructure s;
  s.root = "P";
  for (const char* id : {"P", "A", "B", "W", "unused"}) s.references.push_back({{id, "", "", {}}});
  const char* links[][3] = {
      {"p.a", "P", "A"}, {"p.b", "P", "B"}, {"a.b", "A", "B"}, {"b.w", "B", "W"}};
  for (const auto& link : links) s.instances.push_back(Instance(link[0], link[1], link[2]));
  EXPECT_EQ(PSChecker::Depth(s), 4u);
  s.instances.pop_back();
  EXPECT_EQ(PSChecker::Depth(s), 3u);
  s.instances.clear();
  EXPECT_EQ(PSChecker::Depth(s), 1u);
}

// Gives each test an empty folder, named after it so that different tests do not meet even when
// run side by side.
class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = fs::temp_directory_path() /
              ("veltrane-write-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An interrupted run never reaches TearDown, so its files may still be here.
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  void TearDown() override { fs::remove_all(_folder); }
  // The names in the folder, so that a test sees every file left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_folder))
      names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, and the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path _folder;
};

TEST_F(AtomicWriteTest, ReplacesTheWholeFileAndLeavesNothingElse) {
  const std::string target = (_folder / "out.json").string();
  // The long text goes first: if the second write only overwrote the beginning, x's would follow
  // "short".
  PSFile::WriteAtomically(target, std::string(100000, 'x'));
  PSFile::WriteAtomically(target, "short");
  EXPECT_EQ(PSFile::Read(target), "short");
  // A temporary file left beside the target would appear in this list.
  EXPECT_EQ(Names(), std::vector<std::string>{"out.json"});
}

TEST_F(AtomicWriteTest, AFailedWriteKeepsWhatWasThere) {
  const fs::path folderAsTarget = _folder / "taken";
  // The folder in the way has content, so that its removal or replacement would be noticed.
  fs::create_directories(folderAsTarget / "inside");
  const struct {
    const char* name;
    std::string target;
  } cases[] = {{"missing folder", (_folder / "no" / "out.json").string()},
               {"folder in the way", folderAsTarget.string()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(PSFile::WriteAtomically(c.target, "text"), ProductStructureError);
    // In the first case this also shows that the missing folder "no" was not created for the
    // write.
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(folderAsTarget / "inside"));
  }
}

// The temporary files that a write makes, recorded by its hook: the names in the folder
// that are neither the target nor planted beforehand.
std::vector<std::string>* temporaries = nullptr;
const std::vector<std::string>* planted = nullptr;
fs::path temporaryFolder;
void RecordTemporaries() {
  for (const auto& entry : fs::directory_iterator(temporaryFolder)) {
    const std::string name = entry.path().filename().string();
    if (name != "out.json" && !std::binary_search(planted->begin(), planted->end(), name))
      temporaries->push_back(name);
  }
}

// Anyone who can write the folder may plant files where a write would put its temporary
// file: the names of the process's number and a count, and any others. A write's name
// cannot be guessed, so the writes go through, and what was planted stays as it was.
TEST_F(AtomicWriteTest, PlantedTemporaryNamesDoNotStopAWrite) {
  const std::string target = (_folder / "out.json").string();
#if defined(_WIN32)
  const int pid = _getpid();
#else
  const int pid = static_cast<int>(getpid());
#endif
  constexpr int kPlanted = 1024;
  for (int k = 0; k < kPlanted; ++k)
    std::ofstream(_folder / (".out.json.tmp-" + std::to_string(pid) + "-" + std::to_string(k)))
        << "planted";
  const std::vector<std::string> plantedNames = Names();
  std::vector<std::string> seen;
  temporaries = &seen;
  planted = &plantedNames;
  temporaryFolder = _folder;
  PSFile::SetBeforeRename(RecordTemporaries);
  for (const char* text : {"first", "second"}) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(PSFile::WriteAtomically(target, text));
    EXPECT_EQ(PSFile::Read(target), text);
  }
  PSFile::SetBeforeRename(nullptr);
  temporaries = nullptr;
  planted = nullptr;
  // Every planted file is left as it was, and nothing else; each write had a temporary
  // file of its own, which no count of this process names.
  std::vector<std::string> names = Names();
  names.erase(std::remove(names.begin(), names.end(), "out.json"), names.end());
  EXPECT_EQ(names, plantedNames);
  for (const std::string& name : plantedNames)
    ASSERT_EQ(PSFile::Read((_folder / name).string()), "planted") << name;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]);
  for (const std::string& name : seen)
    EXPECT_EQ(name.rfind(".out.json.tmp-" + std::to_string(pid) + "-", 0), std::string::npos)
        << name;
}

}  // namespace

#ifndef _WIN32
// Replacing a file keeps what the user set on it: its permissions, and a link to it.
TEST_F(AtomicWriteTest, KeepsPermissionsAndWritesThroughLinks) {
  const fs::path file = _folder / "private.json";
  PSFile::WriteAtomically(file.string(), "old");
  // Narrower than what a new file gets under a usual umask, so a replacement with default
  // permissions would show.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = _folder / "link.json";
  // The link holds the bare name private.json, which counts from the link's folder and not from
  // the current directory.
  fs::create_symlink(file.filename(), link);

  PSFile::WriteAtomically(link.string(), "new");
  // A rename onto the link's own path would put a plain file in its place and leave the old text
  // in private.json. symlink_status looks at the link, while status follows it.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(PSFile::Read(file.string()), "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.json", "private.json"}));
}
#endif

#ifndef _WIN32
// A link to a file that does not exist yet is written through as well: the file is
// made, the link stays; a loop of links is refused.
TEST_F(AtomicWriteTest, WritesThroughADanglingLinkAndRefusesALoop) {
  const fs::path link = _folder / "link.json";
  fs::create_symlink("made.json", link);
  PSFile::WriteAtomically(link.string(), "made");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(PSFile::Read((_folder / "made.json").string()), "made");

  // Each link names the other, so following them never arrives at a file.
  fs::create_symlink("b.json", _folder / "a.json");
  fs::create_symlink("a.json", _folder / "b.json");
  try {
    PSFile::WriteAtomically((_folder / "a.json").string(), "loop");
    ADD_FAILURE() << "written";
  } catch (const ProductStructureError& e) {
    EXPECT_NE(std::string(e.what()).find("too many levels of symbolic links"), std::string::npos)
        << e.what();
  }
  // The refused write has removed neither link of the loop and added nothing; made.json comes from
  // the first write.
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.json", "b.json", "link.json", "made.json"}));
}

// A write past the file-size limit fails (the process ignores SIGXFSZ, as veltrane
// does) and leaves the old file and nothing else; a pipe or a device is written into,
// not replaced by a file.
TEST_F(AtomicWriteTest, AFailedWriteOfAnyKindKeepsWhatWasThere) {
  const std::string target = (_folder / "out.json").string();
  PSFile::WriteAtomically(target, "old");
  // By default this signal ends the process. Ignored, it lets the write call fail with an error
  // that can be reported.
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit saved = limit;
  // Only the soft limit goes down, so it can be raised again without privileges. 4096 bytes are
  // far fewer than the 100000 to be written.
  limit.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Stays empty if the write is accepted, and the comparison further down then fails.
  std::string message;
  try {
    PSFile::WriteAtomically(target, std::string(100000, 'x'));
  } catch (const ProductStructureError& e) {
    message = e.what();
  }
  // Limit and signal handling belong to the whole process, so both are put back before the results
  // are checked.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  // The end of the message is the system's own text for EFBIG.
  EXPECT_EQ(message, target + ": cannot write: File too large");
  EXPECT_EQ(PSFile::Read(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.json"});

  // A pipe stands in for a device, which a regression would destroy when run as root.
  const fs::path pipe = _folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for writing waits for a reader, so the reading needs a thread of its own,
  // started first. The read ends when the writer closes the pipe.
  std::thread reader([&] { received = PSFile::Read(pipe.string()); });
  PSFile::WriteAtomically(pipe.string(), "into the pipe");
  // The reader thread writes to received, so it may be looked at only after the join.
  reader.join();
  EXPECT_EQ(received, "into the pipe");
  // A file renamed onto the path would have replaced the pipe.
  EXPECT_TRUE(fs::is_fifo(pipe));
}

// Run as root, a replaced file keeps its owner and group: root's write does not take a
// user's file over.
TEST_F(AtomicWriteTest, KeepsTheOwnerOfAFileReplacedByRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  const std::string target = (_folder / "owned.json").string();
  PSFile::WriteAtomically(target, "old");
  ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  PSFile::WriteAtomically(target, "new");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(PSFile::Read(target), "new");
}

// The signal that a child's write raises before its rename.
int raised = 0;
void RaiseBeforeRename() { raise(raised); }
// A handler of the program's own, which a signal must still reach.
extern "C" void ExitWith42(int) { _exit(42); }

// The wait status of a forked child that runs body (with no core dump) and exits 0.
int InChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    try {
      body();
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A signal that ends a write between the temporary file's creation and its rename
// removes the temporary file and still ends the process, as the signal it is, or by the
// program's own handler; the target is as it was. An ignored signal stays ignored. Past
// the file-size limit, SIGXFSZ not ignored ends the process as well, with no temporary
// left.
TEST_F(AtomicWriteTest, ASignalDuringAWriteRemovesTheTemporaryFile) {
  const std::string target = (_folder / "out.json").string();
  const struct {
    const char* name;
    int signal;
    void (*action)(int);  // the program's action for the signal
    bool sizeLimit;       // a file-size limit stops the write instead of the hook
    int killedBy;         // 0: the child exits with exitCode
    int exitCode;
    const char* content;  // of the target afterwards
  } cases[] = {
      {"SIGINT", SIGINT, SIG_DFL, false, SIGINT, 0, "old"},
      {"SIGTERM", SIGTERM, SIG_DFL, false, SIGTERM, 0, "old"},
      {"SIGHUP", SIGHUP, SIG_DFL, false, SIGHUP, 0, "old"},
      {"SIGQUIT", SIGQUIT, SIG_DFL, false, SIGQUIT, 0, "old"},
      {"SIGPIPE", SIGPIPE, SIG_DFL, false, SIGPIPE, 0, "old"},
      {"own handler", SIGTERM, ExitWith42, false, 0, 42, "old"},
      {"ignored", SIGHUP, SIG_IGN, false, 0, 0, "new"},
      {"file-size limit", SIGXFSZ, SIG_DFL, true, SIGXFSZ, 0, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PSFile::WriteAtomically(target, "old");
    const int status = InChild([&] {
      signal(c.signal, c.action);
      std::string text = "new";
      if (c.sizeLimit) {
        const rlimit limit{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        text = std::string(100000, 'x');
      } else {
        raised = c.signal;
        PSFile::SetBeforeRename(RaiseBeforeRename);
      }
      PSFile::WriteAtomically(target, text);
    });
    if (c.killedBy) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.killedBy) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << "status " << status;
    }
    EXPECT_EQ(PSFile::Read(target), c.content);
    EXPECT_EQ(Names(), std::vector<std::string>{"out.json"});
  }
}

// Once a write ends, whether it succeeded or failed, every signal has its action back.
TEST_F(AtomicWriteTest, AWriteLeavesTheSignalsAsItFoundThem) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};
  void (*const before[])(int) = {SIG_DFL, ExitWith42, SIG_IGN, SIG_DFL, SIG_IGN, SIG_DFL};
  void (*saved[6])(int) = {};
  for (int i = 0; i < 6; ++i) saved[i] = signal(signals[i], before[i]);
  PSFile::WriteAtomically((_folder / "out.json").string(), "written");
  EXPECT_THROW(PSFile::WriteAtomically((_folder / "no" / "out.json").string(), "failed"),
               ProductStructureError);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(signals[i]);
    EXPECT_EQ(signal(signals[i], saved[i]), before[i]);
  }
}

// A signal removes a covered file only once it is armed: a name that another writer
// had already taken when this one failed to create it stays.
TEST_F(AtomicWriteTest, ASignalRemovesOnlyAnArmedFile) {
  const std::string file = (_folder / "taken").string();
  for (const bool arm : {false, true}) {
    SCOPED_TRACE(arm);
    PSFile::WriteAtomically(file, "someone's");
    const int status = InChild([&] {
      signal(SIGTERM, SIG_DFL);
      PSInterruptCleanup cleanup(file);
      if (!cleanup.Covers()) _exit(4);
      if (arm) cleanup.Arm();
      raise(SIGTERM);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_EQ(fs::exists(file), !arm);
  }
}

// A signal that comes after a file is made and before it is armed, while the signals are
// held back (as a write holds them from making its temporary file to arming it), waits
// for the arming and removes the file.
TEST_F(AtomicWriteTest, ASignalHeldBackFromMakingToArmingRemovesTheFile) {
  const std::string file = (_folder / "made").string();
  const int status = InChild([&] {
    signal(SIGINT, SIG_DFL);
    PSInterruptCleanup cleanup(file);
    if (!cleanup.Covers()) _exit(4);
    {
      const PSInterruptCleanup::Held held;
      std::ofstream(file) << "temporary";
      raise(SIGINT);
      cleanup.Arm();
    }
    _exit(5);  // the signal ends the process first
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  EXPECT_FALSE(fs::exists(file));
}

// A child forked from a process that covers a file (as the STEP reader is, before it runs
// its program) and ended by a signal leaves the parent's file where it is.
TEST_F(AtomicWriteTest, AForkedChildLeavesItsParentsFiles) {
  const std::string file = (_folder / "held").string();
  PSFile::WriteAtomically(file, "the parent's");
  void (*previous)(int) = signal(SIGTERM, SIG_DFL);
  {
    PSInterruptCleanup cleanup(file);
    ASSERT_TRUE(cleanup.Covers());
    cleanup.Arm();
    const int status = InChild([] { raise(SIGTERM); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_TRUE(fs::exists(file));
  }
  signal(SIGTERM, previous);
}

#endif

// The write lock of a path is the lock of its target's folder: a second writer waits
// until the first lets go, also for another file of that folder; another folder is
// another lock.
TEST_F(AtomicWriteTest, WritersOfOneFolderTakeTurns) {
  const fs::path other = _folder / "other";
  fs::create_directories(other);
  std::optional<PSFileLock> first(std::in_place, (other / "new.json").string());
  ASSERT_TRUE(first->Held());
  std::atomic<bool> waited{false}, acquired{false};
  std::thread second([&] {
    PSFileLock lock((other / "old.json").string(), [&] { waited = true; });
    acquired = lock.Held();
  });
  while (!waited) std::this_thread::yield();
  EXPECT_FALSE(acquired);
  first.reset();
  second.join();
  EXPECT_TRUE(acquired);
  const PSFileLock here((_folder / "out.json").string(), [] { ADD_FAILURE() << "waited"; });
  EXPECT_TRUE(here.Held());
}

#ifndef _WIN32
// Through a link, the lock is that of the folder of the file the link names.
TEST_F(AtomicWriteTest, TheWriteLockOfALinkIsThatOfItsTarget) {
  const fs::path other = _folder / "other";
  fs::create_directories(other);
  fs::create_symlink(other / "target.json", _folder / "link.json");
  std::optional<PSFileLock> first(std::in_place, (other / "new.json").string());
  std::atomic<bool> waited{false};
  std::thread second(
      [&] { PSFileLock lock((_folder / "link.json").string(), [&] { waited = true; }); });
  while (!waited) std::this_thread::yield();
  first.reset();
  second.join();
}
#endif

#ifndef _WIN32
// The lock file is there while the lock is held and gone once it is let go, also when a
// writer that was killed left one behind; a device or a pipe, which is written into,
// takes no lock.
TEST_F(AtomicWriteTest, TheLockFileLastsAsLongAsTheLock) {
  const fs::path lockFile = _folder / PSFileLock::kLockFile;
  for (const bool leftBehind : {false, true}) {
    SCOPED_TRACE(leftBehind);
    if (leftBehind) std::ofstream(lockFile) << "a killed writer's";
    std::optional<PSFileLock> lock(std::in_place, (_folder / "out.json").string());
    EXPECT_TRUE(lock->Held());
    EXPECT_TRUE(fs::is_regular_file(lockFile));
    lock.reset();
    EXPECT_EQ(Names(), std::vector<std::string>{});
  }
  const PSFileLock device("/dev/null");
  EXPECT_FALSE(device.Held());
}
#endif

// Writers that each take the lock many times are never inside it together, although
// each holder removes the lock file as it lets go and a waiter may have opened the file
// that was removed.
TEST_F(AtomicWriteTest, OneHolderAtATime) {
  const std::string target = (_folder / "out.json").string();
  std::atomic<int> inside{0}, most{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 8; ++w)
    writers.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        const PSFileLock lock(target);
        const int now = ++inside;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::yield();
        --inside;
      }
    });
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(most, 1);
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

#ifndef _WIN32
// What others planted at the lock file's name is not followed, waited on or replaced: the
// write is refused, naming the lock file, and the planted thing stays. So is a lock in a
// folder that does not exist.
TEST_F(AtomicWriteTest, AWriteThatCannotBeLockedIsRefused) {
  const fs::path lockFile = _folder / PSFileLock::kLockFile;
  const fs::path elsewhere = _folder / "elsewhere";
  const struct {
    const char* name;
    std::function<void()> plant;
    const char* message;  // after "out.json: cannot write: "
  } cases[] = {
      {"folder", [&] { fs::create_directory(lockFile); }, " is not a regular file"},
      {"link",
       [&] {
         std::ofstream(elsewhere) << "kept";
         fs::create_symlink(elsewhere, lockFile);
       },
       ": Too many levels of symbolic links"},
      {"pipe", [&] { ASSERT_EQ(mkfifo(lockFile.c_str(), 0600), 0); }, " is not a regular file"},
  };
  const std::string target = (_folder / "out.json").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    std::string message;
    try {
      PSFileLock lock(target);
    } catch (const ProductStructureError& e) {
      message = e.what();
    }
    EXPECT_EQ(message.rfind(target + ": cannot write: ", 0), 0u) << message;
    EXPECT_NE(message.find(PSFileLock::kLockFile), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_TRUE(fs::exists(fs::symlink_status(lockFile)));
    fs::remove(lockFile);
  }
  EXPECT_EQ(PSFile::Read(elsewhere.string()), "kept");
  EXPECT_THROW(PSFileLock((_folder / "no" / "out.json").string()), ProductStructureError);
}

// A folder that its writers may write but not read (mode 0300) is locked as any other:
// a second writer waits for the first. Run as root, the writers are another user, whom
// the mode binds.
TEST_F(AtomicWriteTest, WritersOfAFolderTheyCannotReadTakeTurns) {
  const fs::path folder = _folder / "write-only";
  fs::create_directories(folder);
  const uid_t user = geteuid() == 0 ? 65534 : geteuid();
  const gid_t group = geteuid() == 0 ? 65534 : getegid();
  ASSERT_EQ(chown(folder.c_str(), user, group), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0300), 0);
  const std::string target = (folder / "out.json").string();
  const int status = InChild([&] {
    if (geteuid() == 0 && (setgid(group) != 0 || setuid(user) != 0)) _exit(4);
    std::optional<PSFileLock> first(std::in_place, target);
    if (!first->Held()) _exit(5);
    std::atomic<bool> waited{false}, acquired{false};
    std::thread second([&] {
      PSFileLock lock(target, [&] { waited = true; });
      acquired = lock.Held();
    });
    while (!waited) std::this_thread::yield();
    if (acquired) _exit(6);
    first.reset();
    second.join();
    if (!acquired) _exit(7);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  chmod(folder.c_str(), 0700);
  EXPECT_TRUE(fs::is_empty(folder));
}
#endif

#ifndef _WIN32
// In a sticky folder that anyone may write, a link is followed only for its owner or the
// folder's owner, as the system's rule for protected links has it: a root's write through
// another user's link there is refused, and the file it names stays as it was. Elsewhere,
// and for the links that the rule lets through, the write goes through the link.
TEST_F(AtomicWriteTest, ALinkInASharedStickyFolderIsFollowedOnlyForItsOwners) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make links and folders of other users";
  const fs::path victim = _folder / "victim.json";
  const struct {
    const char* name;
    mode_t mode;        // of the folder holding the link
    uid_t folderOwner;  // 0 is the writer, root
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link, root's shared folder", 01777, 0, 65534, false},
      {"another user's link, a third user's shared folder", 01777, 65533, 65534, false},
      {"the folder owner's link", 01777, 65534, 65534, true},
      {"the writer's own link", 01777, 65533, 0, true},
      {"not sticky", 0777, 0, 65534, true},
      {"sticky, not writable by all", 01775, 0, 65534, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = _folder / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(chown(folder.c_str(), c.folderOwner, 0), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
    const fs::path link = folder / "out.json";
    fs::create_symlink(victim, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    PSFile::WriteAtomically(victim.string(), "root's own");
    std::string message;
    try {
      PSFile::WriteAtomically(link.string(), "written");
    } catch (const ProductStructureError& e) {
      message = e.what();
    }
    EXPECT_EQ(PSFile::Read(victim.string()), c.followed ? "written" : "root's own");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    if (c.followed) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_EQ(message, link.string() + ": cannot write: the symbolic link " + link.string() +
                             " lies in a sticky folder that anyone may write and belongs to "
                             "another user; such a link is followed only for its owner or the "
                             "folder's owner");
      // The lock of such a write is refused alike, before anything is read.
      EXPECT_THROW(PSFileLock lock(link.string()), ProductStructureError);
    }
    fs::remove_all(folder);
  }
}
#endif
