// One object of many attributes through the command's paths: convert writes them in
// order and the file reads back as it was, set changes one among them, and show lists
// every one in order, as text and as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "PSSessionBuilder.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneWorkspace.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAttributes = 20000;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ManyAttributesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { VeltraneWorkspace::LoadModules(); }

  void SetUp() override {
    _folder = fs::temp_directory_path() /
              ("veltrane-attributes-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(std::random_device{}()));  // runs beside each other differ
    fs::remove_all(_folder);
    fs::create_directories(_folder);
    // A0 .. A19999 of every kind, some with text that JSON escapes; the map's order
    // (A0, A1, A10, A100, ...) is not the order of their numbers.
    _document.root = "r";
    PSReference& reference = _document.references.emplace_back();
    reference.id = "r";
    reference.name = "R";
    for (int i = 0; i < kAttributes; ++i) {
      PSValue& value = reference.attributes["A" + std::to_string(i)];
      switch (i % 4) {
        case 0:
          value.kind = PSValue::Kind::Integer;
          value.integer = -i;
          break;
        case 1:
          value.text = "s\"" + std::to_string(i) + "\n";
          break;
        case 2:
          value.kind = PSValue::Kind::Boolean;
          value.boolean = i % 3 == 0;
          break;
        default:
          value.kind = PSValue::Kind::Real;
          value.real = i + 0.25;
      }
    }
    _file = _folder / "in.json";
    std::ofstream(_file, std::ios::binary) << PSJsonWriter::Write(_document);
    _workspace.Open(_file.string());
  }
  void TearDown() override { fs::remove_all(_folder); }

  const std::map<std::string, PSValue>& Attributes() const {
    return _document.references.front().attributes;
  }

  fs::path _folder;
  fs::path _file;
  ProductStructure _document;
  VeltraneWorkspace _workspace;
};

// The file lists the attributes in the map's order, each with its value, reads back as
// the document, and convert writes it again byte for byte.
TEST_F(ManyAttributesTest, ConvertWritesThemInOrderAndReadsBack) {
  const std::string text = Slurp(_file);
  std::size_t at = text.find("\"attributes\": {");
  ASSERT_NE(at, std::string::npos);
  for (const auto& [name, value] : Attributes()) {
    const std::string member = "\n        " + VeltraneJson(name).dump() + ": " +
                               VeltraneFormat::ValueJson(PSSessionBuilder::HostValue(value)).dump();
    at = text.find(member, at);
    ASSERT_NE(at, std::string::npos) << member;
  }
  EXPECT_TRUE(PSJsonReader::Read(text, "in") == _document);

  const fs::path out = _folder / "out.json";
  VeltraneSave(_workspace, out.string());
  EXPECT_TRUE(Slurp(out) == text);

  // A name given twice among them all is still refused.
  std::string twice = text;
  twice.insert(twice.find("\"attributes\": {") + 15, "\"A19999\": 1,");
  try {
    PSJsonReader::Read(twice, "twice");
    ADD_FAILURE() << "a member named twice was read";
  } catch (const ProductStructureError& e) {
    EXPECT_NE(std::string(e.what()).find("the member \"A19999\" appears twice in one object"),
              std::string::npos)
        << e.what();
  }
}

// set changes one value in its place, or adds one, and the file holds all the others.
TEST_F(ManyAttributesTest, SetWritesOneAmongThem) {
  const fs::path out = _folder / "out.json";
  auto& attributes = _document.references.front().attributes;
  VeltraneSet(_workspace, "r", "A16", "-5", {}, out.string());
  attributes["A16"].integer = -5;
  EXPECT_TRUE(Slurp(out) == PSJsonWriter::Write(_document));

  VeltraneSetOptions create;
  create.create = true;
  VeltraneSet(_workspace, "r", "B", "new", create, out.string());
  attributes["B"].text = "new";
  EXPECT_TRUE(Slurp(out) == PSJsonWriter::Write(_document));
}

// show lists every attribute in the order the session holds them (the document's), with
// its value: on one line of text, and as the members of "values".
TEST_F(ManyAttributesTest, ShowListsThemAllInOrder) {
  std::string line, members;
  for (const auto& [name, value] : Attributes()) {
    line += (line.empty() ? "" : ", ") + VeltraneFormat::Text(name) + "=" +
            VeltraneFormat::Value(PSSessionBuilder::HostValue(value));
    members += (members.empty() ? "\n      " : ",\n      ") + VeltraneJson(name).dump() + ": " +
               VeltraneFormat::ValueJson(PSSessionBuilder::HostValue(value)).dump();
  }

  std::ostringstream text;
  VeltraneShow(_workspace, "r", false, false, text);
  const std::string shown = text.str();
  const std::size_t at = shown.find("\n  attributes ");
  ASSERT_NE(at, std::string::npos) << shown.substr(0, 2000);
  const std::size_t start = shown.find_first_not_of(' ', at + 13);
  EXPECT_TRUE(shown.substr(start, shown.find('\n', start) - start) == line);

  std::ostringstream json;
  VeltraneShow(_workspace, "r", false, true, json);
  EXPECT_NE(json.str().find("\"values\": {" + members + "\n    }"), std::string::npos);
}

}  // namespace
