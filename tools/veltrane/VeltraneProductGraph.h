// VeltraneProductGraph: the reference graph below a root, as the adapters give it: the
// distinct references below the root (GetAllChildrenReferences), and for each reference
// its direct instances (KORIPLMProducts) and the references they instantiate; from which
// it counts the instances of each reference and its occurrences in the expanded tree,
// and finds occurrence paths without expanding the tree.
//
// Holds one reference on each node's object and each child's instance. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "KORBaseUnknown_var.h"

class VeltraneProductGraph {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // One instance directly under a node's reference.
  struct Child {
    KORBaseUnknown_var instance;
    std::string id;
    std::size_t node = npos;  // the node of the reference it instantiates
    std::size_t index = 0;    // among all children of the graph, from 0
  };
  struct Node {
    KORBaseUnknown_var reference;
    std::string id;
    std::string name;
    // The references instantiated directly under this one, in the order of their
    // first instance, with the number of instances.
    std::vector<std::pair<std::string, int>> uses;
    // The instances directly under this reference, ordered by id (PSIdOrder).
    std::vector<Child> children;
    // The instances of this reference (GetAllInstances), anywhere in the session.
    int instances = 0;
    // The occurrences of this reference in the expanded tree below the root (the root
    // has one), saturating at the largest value.
    std::uint64_t occurrences = 0;
    // The references on the longest chain from this one down (1 for a leaf).
    std::size_t height = 1;
  };
  // An occurrence: the instances from the root down, the root's child first.
  using Path = std::vector<const Child*>;
  // Lines of output and their bytes, saturating at the largest value.
  struct Extent {
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
  };
  // What a walk of the tree writes, told per child and per reference, for Written.
  struct Measure {
    // What each occurrence of child writes for itself (nothing when it is not written),
    // as it would directly below the root.
    std::function<Extent(const Child&)> line;
    // What an occurrence of child adds to each line written below it: indentation, a step
    // of a path.
    std::function<std::uint64_t(const Child&)> step;
    // What each occurrence of node writes beside its children (the root's one too), as it
    // would directly below the root; none when empty.
    std::function<Extent(const Node&)> leaves;
  };

  // a + b and a * b, saturating at the largest value.
  static std::uint64_t Sum(std::uint64_t a, std::uint64_t b);
  static std::uint64_t Product(std::uint64_t a, std::uint64_t b);

  // Throws VeltraneError (failure) when an adapter fails to answer.
  explicit VeltraneProductGraph(KORBaseUnknown* root);

  // The root first, then the references below it ordered by id (PSIdOrder).
  const std::vector<Node>& Nodes() const noexcept { return _nodes; }
  // How many children all nodes have together: the distinct instances below the root.
  std::size_t ChildCount() const noexcept { return _childCount; }

  // The occurrences of instances in the tree below the root down to depth levels of
  // instances (npos: all), saturating at the largest value.
  std::uint64_t Occurrences(std::size_t depth = npos) const;

  // What a walk of the tree below the root down to depth levels of instances (npos:
  // all) writes, measured on the graph: each of measure's answers is asked once, and the
  // cost is that of the graph (of the graph times depth with a depth), not of the tree.
  Extent Written(const Measure& measure, std::size_t depth = npos) const;

  // The occurrences whose last instance matches (matches is asked once per child), and
  // how many there are (saturating).
  using Matches = std::function<bool(const Child&)>;
  std::uint64_t CountMatches(const Matches& matches) const;
  // Hands each of them to found, in order of their paths (instance by instance, by id),
  // until found returns false. Costs what the paths visited cost, not the whole tree.
  void FindMatches(const Matches& matches, const std::function<bool(const Path&)>& found) const;
  // The longest of their paths, each instance on one taking what step says (asked once
  // for each child that lies on such a path, and for no other); 0 when none matches.
  // Costs what the graph costs, not the paths.
  std::uint64_t Longest(const Matches& matches,
                        const std::function<std::uint64_t(const Child&)>& step) const;

 private:
  // The steps of the constructor: the root and the references below it, ordered, and
  // their index; the instances directly under a node's reference; the post-order; the
  // heights and occurrences of every node.
  void AddNodes(KORBaseUnknown* root);
  // useOfNode: a position in node.uses by node, all 0 between two calls.
  void AddChildren(Node& node, std::vector<std::size_t>& useOfNode);
  void OrderNodes();
  void CountOccurrences();
  // Whether each child matches, by its index.
  std::vector<char> Hits(const Matches& matches) const;

  std::vector<Node> _nodes;
  std::unordered_map<std::string, std::size_t> _index;
  std::vector<std::size_t> _postOrder;  // every node after the nodes below it
  std::size_t _childCount = 0;
};
