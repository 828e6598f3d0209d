#include "VeltraneProductGraph.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "PSIdOrder.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"

namespace {

// Adds what count occurrences write of extent, whose lines stand below occurrences whose
// paths' steps add steps bytes to each line in all.
void AddWritten(VeltraneProductGraph::Extent& total, std::uint64_t count, std::uint64_t steps,
                const VeltraneProductGraph::Extent& extent) {
  total.lines =
      VeltraneProductGraph::Sum(total.lines, VeltraneProductGraph::Product(count, extent.lines));
  total.bytes =
      VeltraneProductGraph::Sum(total.bytes, VeltraneProductGraph::Product(count, extent.bytes));
  total.bytes =
      VeltraneProductGraph::Sum(total.bytes, VeltraneProductGraph::Product(steps, extent.lines));
}

// Sorts nodes or children by id (PSIdOrder), a total order: a range already in order, as
// the objects of a document often come, is left as it is without the sort's n log n
// comparisons.
template <class Iterator>
void SortById(Iterator begin, Iterator end) {
  const auto less = [](const auto& a, const auto& b) { return PSIdOrder::Less(a.id, b.id); };
  if (!std::is_sorted(begin, end, less)) std::sort(begin, end, less);
}

}  // namespace

std::uint64_t VeltraneProductGraph::Sum(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

std::uint64_t VeltraneProductGraph::Product(std::uint64_t a, std::uint64_t b) {
  return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b
             ? std::numeric_limits<std::uint64_t>::max()
             : a * b;
}

VeltraneProductGraph::VeltraneProductGraph(KORBaseUnknown* root) {
  AddNodes(root);
  std::vector<std::size_t> useOfNode(_nodes.size(), 0);
  for (Node& node : _nodes) AddChildren(node, useOfNode);
  OrderNodes();
  CountOccurrences();
}

void VeltraneProductGraph::AddNodes(KORBaseUnknown* root) {
  const std::string rootId = VeltraneFormat::Id(root);
  VeltraneNavigator::Objects below;
  const HRESULT code = VeltraneNavigator::ChildrenReferences(root, below);
  if (FAILED(code)) throw VeltraneError::Refused(rootId, "GetAllChildrenReferences", code);
  std::vector<Node> nodes(1);
  nodes.reserve(below.size() + 1);
  nodes[0].reference = root;
  nodes[0].id = rootId;
  nodes[0].name = VeltraneFormat::Name(root);
  for (const KORBaseUnknown_var& reference : below) {
    const std::string id = VeltraneFormat::Id(reference);
    // The walk may reach the root again only through a cycle, which the builder refuses.
    if (id == rootId) continue;
    Node& node = nodes.emplace_back();
    node.reference = reference;
    node.id = id;
    node.name = VeltraneFormat::Name(reference);
  }
  SortById(nodes.begin() + 1, nodes.end());
  _nodes = std::move(nodes);
  for (std::size_t i = 0; i < _nodes.size(); ++i) _index[_nodes[i].id] = i;
}

void VeltraneProductGraph::AddChildren(Node& node, std::vector<std::size_t>& useOfNode) {
  VeltraneNavigator::Objects all;
  HRESULT code = VeltraneNavigator::Instances(node.reference, all);
  if (FAILED(code)) throw VeltraneError::Refused(node.id, "GetAllInstances", code);
  node.instances = static_cast<int>(all.size());
  VeltraneNavigator::Objects children;
  code = VeltraneNavigator::Children(node.reference, children);
  if (FAILED(code)) throw VeltraneError::Refused(node.id, "KORIPLMProducts::Iterator", code);
  // The position in node.uses of each reference, plus one: by its node, or by its id for
  // one that is no node.
  std::unordered_map<std::string, std::size_t> useOfOther;
  // Made to size, so that a reference of millions of instances is not copied as it grows.
  node.children.reserve(children.size());
  for (KORBaseUnknown_var& instance : children) {
    std::string id = VeltraneFormat::Id(VeltraneNavigator::ReferenceOf(instance));
    const auto found = _index.find(id);
    std::size_t& use = found != _index.end() ? useOfNode[found->second] : useOfOther[id];
    if (use == 0) {
      node.uses.emplace_back(std::move(id), 1);
      use = node.uses.size();
    } else {
      ++node.uses[use - 1].second;
    }
    Child& child = node.children.emplace_back();
    child.id = VeltraneFormat::Id(instance);
    child.instance = std::move(instance);
    if (found != _index.end()) child.node = found->second;  // else not reported: a leaf
  }
  for (const Child& child : node.children)
    if (child.node != npos) useOfNode[child.node] = 0;
  SortById(node.children.begin(), node.children.end());
  for (Child& child : node.children) child.index = _childCount++;
}

void VeltraneProductGraph::OrderNodes() {
  // A post-order of an iterative depth-first walk; the graph has no cycle.
  std::vector<bool> seen(_nodes.size(), false);
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};
  seen[0] = true;
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next == _nodes[node].children.size()) {
      _postOrder.push_back(node);
      stack.pop_back();
      continue;
    }
    const std::size_t child = _nodes[node].children[next++].node;
    if (child != npos && !seen[child]) {
      seen[child] = true;
      stack.emplace_back(child, 0);
    }
  }
}

void VeltraneProductGraph::CountOccurrences() {
  // Heights flow up, occurrences down (in reverse post-order, a topological order).
  for (std::size_t node : _postOrder)
    for (const Child& child : _nodes[node].children)
      if (child.node != npos)
        _nodes[node].height = std::max(_nodes[node].height, _nodes[child.node].height + 1);
  _nodes[0].occurrences = 1;
  for (auto it = _postOrder.rbegin(); it != _postOrder.rend(); ++it) {
    const Node& node = _nodes[*it];
    for (const Child& child : node.children)
      if (child.node != npos)
        _nodes[child.node].occurrences = Sum(_nodes[child.node].occurrences, node.occurrences);
  }
}

std::uint64_t VeltraneProductGraph::Occurrences(std::size_t depth) const {
  std::uint64_t total = 0;
  if (depth == npos) {
    // Each occurrence of a reference below the root is the occurrence of one instance.
    for (std::size_t i = 1; i < _nodes.size(); ++i) total = Sum(total, _nodes[i].occurrences);
    return total;
  }
  // Level by level: how many occurrences each reference has at this depth.
  std::vector<std::uint64_t> at(_nodes.size(), 0), next(_nodes.size(), 0);
  std::vector<std::size_t> level{0}, nextLevel;
  at[0] = 1;
  for (std::size_t d = 0; d < depth && !level.empty(); ++d) {
    for (std::size_t node : level) {
      for (const Child& child : _nodes[node].children) {
        total = Sum(total, at[node]);
        if (child.node == npos) continue;
        if (next[child.node] == 0) nextLevel.push_back(child.node);
        next[child.node] = Sum(next[child.node], at[node]);
      }
      at[node] = 0;
    }
    std::swap(at, next);
    std::swap(level, nextLevel);
    nextLevel.clear();
  }
  return total;
}

VeltraneProductGraph::Extent VeltraneProductGraph::Written(const Measure& measure,
                                                           std::size_t depth) const {
  // Each answer once: by child, by node.
  std::vector<Extent> lines(_childCount), leaves(_nodes.size());
  std::vector<std::uint64_t> steps(_childCount, 0);
  for (std::size_t i = 0; i < _nodes.size(); ++i) {
    if (measure.leaves) leaves[i] = measure.leaves(_nodes[i]);
    for (const Child& child : _nodes[i].children) {
      lines[child.index] = measure.line(child);
      steps[child.index] = measure.step(child);
    }
  }
  // For each node, how many occurrences it has (at this level) and what the steps of
  // their paths add to a line below one, summed over them.
  Extent total;
  auto writeNode = [&](std::size_t node, std::uint64_t count, std::uint64_t sum, bool children,
                       std::vector<std::uint64_t>& counts, std::vector<std::uint64_t>& sums,
                       std::vector<std::size_t>* reached) {
    AddWritten(total, count, sum, leaves[node]);
    if (!children) return;
    for (const Child& child : _nodes[node].children) {
      AddWritten(total, count, sum, lines[child.index]);
      if (child.node == npos) continue;
      if (reached && counts[child.node] == 0) reached->push_back(child.node);
      counts[child.node] = Sum(counts[child.node], count);
      sums[child.node] = Sum(sums[child.node], Sum(sum, Product(count, steps[child.index])));
    }
  };
  std::vector<std::uint64_t> sums(_nodes.size(), 0);
  if (depth == npos) {
    // In a topological order the occurrences of a node and their sum are complete before
    // it is written.
    std::vector<std::uint64_t> counts(_nodes.size(), 0);
    counts[0] = 1;
    for (auto it = _postOrder.rbegin(); it != _postOrder.rend(); ++it)
      writeNode(*it, counts[*it], sums[*it], true, counts, sums, nullptr);
    return total;
  }
  // Level by level, as Occurrences counts them: the leaves of the last level are written,
  // its children not.
  std::vector<std::uint64_t> counts(_nodes.size(), 0), nextCounts(_nodes.size(), 0);
  std::vector<std::uint64_t> nextSums(_nodes.size(), 0);
  std::vector<std::size_t> level{0}, nextLevel;
  counts[0] = 1;
  for (std::size_t d = 0; !level.empty(); ++d) {
    for (std::size_t node : level) {
      writeNode(node, counts[node], sums[node], d < depth, nextCounts, nextSums, &nextLevel);
      counts[node] = sums[node] = 0;
    }
    std::swap(counts, nextCounts);
    std::swap(sums, nextSums);
    std::swap(level, nextLevel);
    nextLevel.clear();
  }
  return total;
}

std::vector<char> VeltraneProductGraph::Hits(const Matches& matches) const {
  std::vector<char> hits(_childCount, 0);
  for (const Node& node : _nodes)
    for (const Child& child : node.children) hits[child.index] = matches(child) ? 1 : 0;
  return hits;
}

std::uint64_t VeltraneProductGraph::CountMatches(const Matches& matches) const {
  const std::vector<char> hits = Hits(matches);
  std::uint64_t total = 0;
  for (const Node& node : _nodes)
    for (const Child& child : node.children)
      if (hits[child.index]) total = Sum(total, node.occurrences);
  return total;
}

void VeltraneProductGraph::FindMatches(const Matches& matches,
                                       const std::function<bool(const Path&)>& found) const {
  const std::vector<char> hits = Hits(matches);
  // Whether a match lies below each node: the walk descends only where one does.
  std::vector<char> leads(_nodes.size(), 0);
  // Post-order settles the flag of a child's node before its parents read it, so one pass is
  // enough.
  for (std::size_t node : _postOrder)
    for (const Child& child : _nodes[node].children)
      if (hits[child.index] || (child.node != npos && leads[child.node])) leads[node] = 1;
  Path path;
  std::vector<std::pair<std::size_t, std::size_t>> stack;  // node, next child
  // Without a match the stack stays empty and found is never called.
  if (leads[0]) stack.emplace_back(0, 0);
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next == _nodes[node].children.size()) {
      stack.pop_back();
      // The stack has one entry more than the path, because the root has no instance. Leaving the
      // root therefore finds the path already empty.
      if (!path.empty()) path.pop_back();
      continue;
    }
    const Child& child = _nodes[node].children[next++];
    const bool below = child.node != npos && leads[child.node];
    if (!hits[child.index] && !below) continue;
    path.push_back(&child);
    // Reporting comes before descending, so a matching instance is handed over ahead of the
    // matches below it.
    if (hits[child.index] && !found(path)) return;
    if (below)
      stack.emplace_back(child.node, 0);  // node and next are not used past this point
    else
      path.pop_back();
  }
}

std::uint64_t VeltraneProductGraph::Longest(
    const Matches& matches, const std::function<std::uint64_t(const Child&)>& step) const {
  const std::vector<char> hits = Hits(matches);
  // The longest way down from each node to a match, the nodes below it first; none for a
  // node that leads to no match.
  std::vector<std::uint64_t> down(_nodes.size(), 0);
  std::vector<char> leads(_nodes.size(), 0);
  for (std::size_t node : _postOrder)
    for (const Child& child : _nodes[node].children) {
      const bool below = child.node != npos && leads[child.node];
      if (!hits[child.index] && !below) continue;
      const std::uint64_t own = step(child);
      std::uint64_t longest = hits[child.index] ? own : 0;
      if (below) longest = std::max(longest, Sum(own, down[child.node]));
      down[node] = std::max(down[node], longest);
      leads[node] = 1;
    }
  return down[0];
}
