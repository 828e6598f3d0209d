// What tree, find and show would write, measured on the reference graph before they
// write: exact where every placement is the identity (a bound of exactly the output lets
// it through, one byte less refuses it), a lower bound otherwise, and refused past the
// bound unless all.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestWorkspace.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"

namespace {

using Links = std::vector<std::vector<std::string>>;  // id, father, reference

// A document whose placements are all the identity.
std::string Document(const std::vector<std::string>& references, const Links& instances,
                     const Links& reps = {}, bool inch = false) {
  VeltraneJson document = {{"format", "veltrane-product-structure/1"},
                           {"root", references.front()},
                           {"references", VeltraneJson::array()},
                           {"instances", VeltraneJson::array()}};
  if (inch) document["lengthUnit"] = {{"name", "inch"}, {"metres", 0.0254}};
  for (const std::string& id : references)
    document["references"].push_back({{"id", id}, {"name", "Name of " + id}});
  for (const auto& link : instances)
    document["instances"].push_back({{"id", link[0]}, {"father", link[1]}, {"reference", link[2]}});
  if (!reps.empty()) {
    document["representationReferences"] = VeltraneJson::array();
    document["representationInstances"] = VeltraneJson::array();
    for (const auto& link : reps) {
      document["representationReferences"].push_back({{"id", link[2]}});
      document["representationInstances"].push_back(
          {{"id", link[0]}, {"father", link[1]}, {"reference", link[2]}});
    }
  }
  return document.dump();
}

// Runs a command with bound bytes: its output, or "refused: " and the message.
template <typename Run>
std::string Output(const Run& run, std::uint64_t bound) {
  std::ostringstream out;
  try {
    run(bound, out);
  } catch (const VeltraneError& e) {
    EXPECT_EQ(e.Code(), VeltraneError::kBadInput);
    return std::string("refused: ") + e.what();
  }
  return out.str();
}

// The output written in full is exactly what the measure says: a bound of its size lets
// it through, one byte less refuses it.
template <typename Run>
void ExpectExact(const Run& run, const char* refusal) {
  const std::string all = Output(run, kVeltraneByteBound);
  ASSERT_EQ(all.rfind("refused", 0), std::string::npos) << all;
  const std::string bounded = Output(run, all.size());
  EXPECT_TRUE(bounded == all) << all.size() << " bytes written, and at that bound: " << bounded;
  const std::string refused = Output(run, all.size() - 1);
  EXPECT_NE(refused.find(refusal), std::string::npos) << refused;
}

// P holds A and two B, A holds B, B holds two W (ten occurrences on three levels), with
// representations under P, B and W; ids and names that JSON escapes, and ids with '/'.
const std::vector<std::string> kReferences = {"P", "A", "B/\"q\"", "W\\"};
const Links kInstances = {{"a1", "P", "A"},           {"b/1", "P", "B/\"q\""},
                          {"b/2", "P", "B/\"q\""},    {"ab", "A", "B/\"q\""},
                          {"w\\1", "B/\"q\"", "W\\"}, {"w\xc2\x85", "B/\"q\"", "W\\"}};
const Links kReps = {{"p.s1", "P", "p.shape"},
                     {"b.s1", "B/\"q\"", "b.shape"},
                     {"w.s1", "W\\", "w.shape"},
                     {"w.s2", "W\\", "w.shape2"}};

TEST(OutputMeasure, TreeIsMeasuredExactly) {
  for (bool inch : {false, true}) {
    const TestWorkspace workspace(Document(kReferences, kInstances, kReps, inch));
    const struct {
      const char* from;
      std::size_t depth;
    } starts[] = {{"", static_cast<std::size_t>(-1)},
                  {"", 0},
                  {"", 1},
                  {"", 2},
                  {"A", static_cast<std::size_t>(-1)},
                  {"a1/ab", static_cast<std::size_t>(-1)},
                  {"b\\/2", 0},
                  {"b\\/2", 1}};
    for (const auto& start : starts)
      for (bool json : {false, true}) {
        SCOPED_TRACE(std::string(start.from) + " depth " + std::to_string(start.depth) +
                     (json ? " json" : " text") + (inch ? " inch" : ""));
        ExpectExact(
            [&](std::uint64_t bound, std::ostream& out) {
              VeltraneTreeOptions options;
              if (*start.from) options.from = start.from;  // "": from the root
              options.depth = start.depth;
              options.bytes = bound;
              VeltraneTree(workspace.Get(), options, json, out);
            },
            "the tree would write at least ");
      }
  }
}

TEST(OutputMeasure, FindIsMeasuredExactly) {
  const TestWorkspace workspace(Document(kReferences, kInstances, kReps));
  for (const char* pattern : {"*", "w*", "Name of B*", "ab"})
    for (bool json : {false, true}) {
      SCOPED_TRACE(std::string(pattern) + (json ? " json" : " text"));
      ExpectExact(
          [&](std::uint64_t bound, std::ostream& out) {
            VeltraneFindOptions options;
            options.pattern = pattern;
            options.bytes = bound;
            VeltraneFind(workspace.Get(), options, json, out);
          },
          "occurrences that match would take at least ");
    }
}

// The sample's placements are not all the identity: the measure stays at or below what
// is written, and all writes past any bound.
TEST(OutputMeasure, PlacementsMakeALowerBound) {
  VeltraneWorkspace::LoadModules();
  VeltraneWorkspace workspace;
  workspace.OpenSample();
  for (bool json : {false, true}) {
    SCOPED_TRACE(json);
    std::ostringstream whole;
    VeltraneTree(workspace, VeltraneTreeOptions(), json, whole);
    VeltraneTreeOptions options;
    options.bytes = whole.str().size();
    std::ostringstream bounded;
    VeltraneTree(workspace, options, json, bounded);
    EXPECT_EQ(bounded.str(), whole.str());
    options.bytes = 100;
    EXPECT_THROW(VeltraneTree(workspace, options, json, bounded), VeltraneError);
    options.all = true;
    std::ostringstream all;
    VeltraneTree(workspace, options, json, all);
    EXPECT_EQ(all.str(), whole.str());
  }
}

// show lists the occurrence paths of an instance within the bound, and says how much
// they would take past it.
TEST(OutputMeasure, ShowBoundsItsOccurrencePaths) {
  const TestWorkspace workspace(Document(kReferences, kInstances, kReps));
  std::ostringstream listed, refused, all;
  VeltraneShow(workspace.Get(), "w\\1", false, false, listed);
  EXPECT_NE(listed.str().find("occurrences            3\n    a1/ab/w\\\\1"), std::string::npos)
      << listed.str();
  // Three rows of at least 4 + path + 2 + "at (0, 0, 0)" + 1 bytes: 29, 28 and 28.
  VeltraneShow(workspace.Get(), "w\\1", false, false, refused, 84);
  EXPECT_NE(refused.str().find("occurrences            3 (their paths would take at least 85 "
                               "bytes, more than 84 bytes: --all lists them)\n"),
            std::string::npos)
      << refused.str();
  VeltraneShow(workspace.Get(), "w\\1", false, false, all, 85);
  EXPECT_EQ(all.str(), listed.str());
  // JSON says that it left them out, and what they would take; in its own order.
  std::ostringstream json, listedJson;
  VeltraneShow(workspace.Get(), "w\\1", false, true, json, 84);
  EXPECT_EQ(VeltraneJson::parse(json.str())["occurrences"].dump(),
            R"({"count":3,"listed":false,"bytes":85})");
  VeltraneShow(workspace.Get(), "w\\1", false, true, listedJson, 85);
  const VeltraneJson occurrences = VeltraneJson::parse(listedJson.str())["occurrences"];
  EXPECT_EQ(occurrences.size(), 2u) << occurrences;
  EXPECT_EQ(occurrences["count"], 3);
  EXPECT_EQ(occurrences["paths"].size(), 3u) << occurrences;
}

// Past the bound of occurrences the list is left out whatever its bytes, and JSON says
// so too.
TEST(OutputMeasure, ShowBoundsItsOccurrenceCount) {
  // 21 levels of two shared instances: the last ones have 2^20 occurrences.
  std::vector<std::string> references;
  Links instances;
  for (std::size_t level = 0; level <= 21; ++level)
    references.push_back("l" + std::to_string(level));
  for (std::size_t level = 0; level < 21; ++level)
    for (const char* which : {".a", ".b"})
      instances.push_back({references[level] + which, references[level], references[level + 1]});
  const TestWorkspace workspace(Document(references, instances));
  std::ostringstream text, json;
  VeltraneShow(workspace.Get(), "l20.a", false, false, text);
  EXPECT_NE(text.str().find("occurrences            1048576 (more than 1000000: --all lists "
                            "them)\n  owner"),
            std::string::npos)
      << text.str().substr(0, 2000);
  VeltraneShow(workspace.Get(), "l20.a", false, true, json);
  ASSERT_LT(json.str().size(), 10000u);
  const VeltraneJson occurrences = VeltraneJson::parse(json.str())["occurrences"];
  // Each row: 4 + 21 steps (ten of 4 bytes, eleven of 5) and 20 '/' + 2 + "at (0, 0, 0)" + 1.
  EXPECT_EQ(occurrences.dump(), R"({"count":1048576,"listed":false,"bytes":)" +
                                    std::to_string(1048576u * (4 + 95 + 20 + 2 + 12 + 1)) + "}");
}

TEST(OutputMeasure, SizesAreToldInBinaryUnits) {
  EXPECT_EQ(VeltraneFormat::Bytes(1023), "1023 bytes");
  EXPECT_EQ(VeltraneFormat::Bytes(1024), "1.0 KiB (1024 bytes)");
  EXPECT_EQ(VeltraneFormat::Bytes(kVeltraneByteBound, false), "1.0 GiB");
  // Cut, not rounded: just under 2 GiB is 1.9 GiB.
  EXPECT_EQ(VeltraneFormat::Bytes((std::uint64_t{2} << 30) - 1, false), "1.9 GiB");
  EXPECT_EQ(VeltraneFormat::Bytes(~std::uint64_t{0}, false), "15.9 EiB");
  EXPECT_EQ(VeltraneFormat::Bytes(std::uint64_t{6549504000}), "6.0 GiB (6549504000 bytes)");
}

}  // namespace
