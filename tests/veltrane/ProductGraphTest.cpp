// The reference graph as the adapters give it: occurrences counted without expanding
// the tree, and occurrence paths found in order without walking where none leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KORPSSession.h"
#include "PSSessionBuilder.h"
#include "VeltraneExample.h"
#include "VeltraneOccurrence.h"
#include "VeltraneProductGraph.h"
#include "VltTypes.h"

namespace {

// Each test describes a small structure as references and links, has Build load it into the
// fixture's session, and makes a VeltraneProductGraph from Root(). The graph's answers are then
// compared with totals worked out by hand or with a plain recursive expansion. Build has to run
// before Root(), which reads the session that Build fills. Paths turns the graph's callback search
// into a list of strings that the tests can compare.
class ProductGraphTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the example is installed before any Build.
  static void SetUpTestSuite() { VltInstallExample(); }

  // links: instance id, father, reference.
  void Build(const std::vector<std::string>& references,
             const std::vector<std::vector<std::string>>& links) {
    ProductStructure structure;
    // The first reference listed is the root, so the list must not be empty.
    structure.root = references.front();
    for (const std::string& id : references) structure.references.push_back({{id, "", id, {}}});
    for (const auto& link : links) {
      PSInstance instance;
      instance.id = link[0];
      instance.father = link[1];
      instance.reference = link[2];
      structure.instances.push_back(instance);
    }
    PSSessionBuilder::Build(structure, _session, "test",
                            {VltTypes::kProduct, VltTypes::kProductInstance,
                             VltTypes::kRepresentation, VltTypes::kRepresentationInstance});
  }
  // Takes the session's first object as the root; front() needs a session that Build has already
  // filled.
  KORBaseUnknown* Root() { return _session.Find(_session.Objects().front()->Id()); }

  // Collects matching paths as text, in the order the graph reports them. The callback stores a
  // path before it compares the count, so a limit of 1 gives one path, and a limit of 0 would as
  // well.
  std::vector<std::string> Paths(const VeltraneProductGraph& graph, const std::string& id,
                                 std::size_t most = 100) {
    std::vector<std::string> paths;
    graph.FindMatches([&](const VeltraneProductGraph::Child& child) { return child.id == id; },
                      [&](const VeltraneProductGraph::Path& path) {
                        paths.push_back(VeltraneOccurrence::Text(path));
                        return paths.size() < most;
                      });
    return paths;
  }

  // googletest makes a new fixture for each test, so no objects carry over from one Build to
  // another.
  KORPSSession _session;
};

// P holds A and two B, A holds B, B holds two W: ten occurrences on three levels.
TEST_F(ProductGraphTest, CountsOccurrencesLevelByLevel) {
  Build({"P", "A", "B", "W"}, {{"a1", "P", "A"},
                               {"b1", "P", "B"},
                               {"b2", "P", "B"},
                               {"ab", "A", "B"},
                               {"w1", "B", "W"},
                               {"w2", "B", "W"}});
  const VeltraneProductGraph graph(Root());
  EXPECT_EQ(graph.Nodes().size(), 4u);
  // Counts links, not occurrences: B is reached in three ways, yet its two children are counted
  // once.
  EXPECT_EQ(graph.ChildCount(), 6u);
  // Height counts the nodes on the longest way down, P, A, B, W, not the three links between them.
  EXPECT_EQ(graph.Nodes()[0].height, 4u);
  const struct {
    std::size_t depth;
    std::uint64_t occurrences;
  } levels[] = {{0, 0}, {1, 3}, {2, 8}, {3, 10}, {4, 10}, {VeltraneProductGraph::npos, 10}};
  // Depth 1 holds a1, b1 and b2. Depth 2 adds ab and a w1 and w2 under both b1 and b2, making 8;
  // depth 3 adds the two under ab, making 10. Nothing lies deeper, so larger depths stay at 10.
  for (const auto& level : levels) {
    SCOPED_TRACE(level.depth);
    EXPECT_EQ(graph.Occurrences(level.depth), level.occurrences);
  }
}

TEST_F(ProductGraphTest, FindsPathsInOrderAndCountsThem) {
  // Ids that sort naturally: i2 before i10.
  Build({"P", "A", "B", "W"}, {{"i10", "P", "B"},
                               {"i2", "P", "B"},
                               {"a1", "P", "A"},
                               {"ab", "A", "B"},
                               {"w1", "B", "W"},
                               {"leaf", "P", "W"}});
  const VeltraneProductGraph graph(Root());
  EXPECT_EQ(Paths(graph, "w1"), (std::vector<std::string>{"a1/ab/w1", "i2/w1", "i10/w1"}));
  EXPECT_EQ(
      graph.CountMatches([](const VeltraneProductGraph::Child& child) { return child.id == "w1"; }),
      3u);
  EXPECT_EQ(Paths(graph, "w1", 1), std::vector<std::string>{"a1/ab/w1"});  // stops when told
  EXPECT_EQ(Paths(graph, "leaf"), std::vector<std::string>{"leaf"});
  EXPECT_TRUE(Paths(graph, "none").empty());

  // The longest path to w1 ("a1/ab/w1"), each instance on one asked once, "leaf" not.
  std::vector<std::string> asked;
  // Weighs a child as its id plus one byte for a separator, and records the call so that repeated
  // or needless calls show up.
  const auto step = [&asked](const VeltraneProductGraph::Child& child) -> std::uint64_t {
    asked.push_back(child.id);
    return child.id.size() + 1;
  };
  auto is = [](const char* id) {
    return [id](const VeltraneProductGraph::Child& child) { return child.id == id; };
  };
  // a1, ab and w1 weigh 3 each, giving 9; by i10 the sum is only 4 + 3 = 7.
  EXPECT_EQ(graph.Longest(is("w1"), step), 9u);
  // The order of the calls is left open. This sort is bytewise, so i10 comes before i2, unlike in
  // the paths above.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"a1", "ab", "i10", "i2", "w1"}));
  EXPECT_EQ(graph.Longest(is("leaf"), step), 5u);
  // The call for "leaf" also recorded its step, so the list is emptied before checking that no
  // match means no calls.
  asked.clear();
  EXPECT_EQ(graph.Longest(is("none"), step), 0u);
  EXPECT_TRUE(asked.empty());
}

// What a walk writes, measured on the graph, is what an expansion of the tree writes
// line by line: each child's line and each node's leaves, with the steps of the path
// above them added to every line, down to each depth.
TEST_F(ProductGraphTest, MeasuresWhatTheExpansionWrites) {
  Build({"P", "A", "B", "W"}, {{"a1", "P", "A"},
                               {"b1", "P", "B"},
                               {"b22", "P", "B"},
                               {"ab", "A", "B"},
                               {"w1", "B", "W"},
                               {"w333", "B", "W"},
                               {"leaf", "P", "W"}});
  const VeltraneProductGraph graph(Root());
  VeltraneProductGraph::Measure measure;
  measure.line = [](const VeltraneProductGraph::Child& child) -> VeltraneProductGraph::Extent {
    // Only the line of w1 is left out: its step still lengthens the leaves of W below it.
    if (child.id == "w1") return {};  // not written
    return {1, child.id.size()};
  };
  measure.step = [](const VeltraneProductGraph::Child& child) -> std::uint64_t {
    return child.id.size() + 1;
  };
  measure.leaves = [](const VeltraneProductGraph::Node& node) -> VeltraneProductGraph::Extent {
    if (node.id == "A") return {};
    return {2, 10 * node.id.size()};
  };
  // At depth 1, for example, the root's leaves give 2 lines and 10 bytes, its four children 4
  // lines and 11 bytes, and the leaves under b1, b22 and leaf 6 lines and 16 + 18 + 20 bytes: 12
  // lines and 75 bytes in all.
  for (std::size_t depth : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                            VeltraneProductGraph::npos}) {
    SCOPED_TRACE(depth);
    VeltraneProductGraph::Extent expanded;
    const std::function<void(std::size_t, std::uint64_t, std::size_t)> expand =
        [&](std::size_t node, std::uint64_t above, std::size_t level) {
          const VeltraneProductGraph::Node& at = graph.Nodes()[node];
          const VeltraneProductGraph::Extent leaves = measure.leaves(at);
          expanded.lines += leaves.lines;
          // An extent's bytes cover all its lines together, while the path above is written once
          // on each line, hence the product.
          expanded.bytes += leaves.bytes + leaves.lines * above;
          // Leaves are added before this return, so a node at the last depth still contributes its
          // own.
          if (level == depth) return;
          for (const VeltraneProductGraph::Child& child : at.children) {
            const VeltraneProductGraph::Extent line = measure.line(child);
            expanded.lines += line.lines;
            expanded.bytes += line.bytes + line.lines * above;
            // A child without a node has its line counted, but there is nothing below it to
            // expand.
            if (child.node != VeltraneProductGraph::npos)
              expand(child.node, above + measure.step(child), level + 1);
          }
        };
    expand(0, 0, 0);
    const VeltraneProductGraph::Extent written = graph.Written(measure, depth);
    EXPECT_EQ(written.lines, expanded.lines);
    EXPECT_EQ(written.bytes, expanded.bytes);
  }
}

// 64 levels of two shared instances hold 2^65 - 2 occurrences: the counts saturate,
// and finding one path costs its length, not the tree.
TEST_F(ProductGraphTest, CountsSaturateAndFindingDoesNotExpand) {
  std::vector<std::string> references;
  std::vector<std::vector<std::string>> links;
  for (std::size_t i = 0; i <= 64; ++i) references.push_back("r" + std::to_string(i));
  for (std::size_t i = 0; i < 64; ++i)
    for (const char* k : {"a", "b"})
      links.push_back({"i" + std::to_string(i) + k, references[i], references[i + 1]});
  Build(references, links);
  const VeltraneProductGraph graph(Root());
  EXPECT_EQ(graph.Occurrences(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(graph.Occurrences(2), 6u);
  // r63 is reached in 2^63 ways and holds i63a once, so this count still fits in 64 bits.
  EXPECT_EQ(graph.CountMatches(
                [](const VeltraneProductGraph::Child& child) { return child.id == "i63a"; }),
            std::uint64_t{1} << 63);
  EXPECT_EQ(graph.CountMatches([](const VeltraneProductGraph::Child& child) {
    return child.id.rfind("i63", 0) == 0;  // 2^64 of them
  }),
            std::numeric_limits<std::uint64_t>::max());
  // No leaves function is set, so the totals come from the children's lines alone.
  VeltraneProductGraph::Measure measure;
  measure.line = [](const VeltraneProductGraph::Child&) -> VeltraneProductGraph::Extent {
    return {1, 1};
  };
  measure.step = [](const VeltraneProductGraph::Child&) -> std::uint64_t { return 2; };
  const VeltraneProductGraph::Extent all = graph.Written(measure);
  EXPECT_EQ(all.lines, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(all.bytes, std::numeric_limits<std::uint64_t>::max());
  // Two levels: 2 + 4 lines, 2 + 4 * (1 + 2) bytes.
  EXPECT_EQ(graph.Written(measure, 2).lines, 6u);
  EXPECT_EQ(graph.Written(measure, 2).bytes, 14u);
  // 2^63 paths match, so the limit of 1 is what lets this search end.
  const std::vector<std::string> first = Paths(graph, "i63a", 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].substr(0, 8), "i0a/i1a/");
}

}  // namespace
