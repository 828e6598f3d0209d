#include "VeltraneProductGraph.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "PSIdOrder.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"

namespace {

[[noreturn]] void Refused(const std::string& id, const char* operation, HRESULT code) {
  throw VeltraneError(VeltraneError::kFailure,
                      "\"" + id + "\": " + operation + " answered " + VeltraneFormat::Code(code));
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

}  // namespace

VeltraneProductGraph::VeltraneProductGraph(KORBaseUnknown* root) {
  const std::string rootId = VeltraneFormat::Id(root);
  VeltraneNavigator::Objects below;
  HRESULT code = VeltraneNavigator::ChildrenReferences(root, below);
  if (FAILED(code)) Refused(rootId, "GetAllChildrenReferences", code);

  std::vector<Node> nodes;
  nodes.push_back({KORBaseUnknown_var(root), rootId, VeltraneFormat::Name(root), {}, 0, 0});
  for (const KORBaseUnknown_var& reference : below) {
    const std::string id = VeltraneFormat::Id(reference);
    // The walk may reach the root again only through a cycle, which the builder refuses.
    if (id != rootId) nodes.push_back({reference, id, VeltraneFormat::Name(reference), {}, 0, 0});
  }
  std::sort(nodes.begin() + 1, nodes.end(),
            [](const Node& a, const Node& b) { return PSIdOrder::Less(a.id, b.id); });
  _nodes = std::move(nodes);
  for (std::size_t i = 0; i < _nodes.size(); ++i) _index[_nodes[i].id] = i;

  for (Node& node : _nodes) {
    VeltraneNavigator::Objects all;
    code = VeltraneNavigator::Instances(node.reference, all);
    if (FAILED(code)) Refused(node.id, "GetAllInstances", code);
    node.instances = static_cast<int>(all.size());
    VeltraneNavigator::Objects children;
    code = VeltraneNavigator::Children(node.reference, children);
    if (FAILED(code)) Refused(node.id, "KORIPLMProducts::Iterator", code);
    std::unordered_map<std::string, std::size_t> useOf;  // position in node.uses
    for (const KORBaseUnknown_var& child : children) {
      VeltraneAnswer reference = VeltraneNavigator::Reference(child);
      if (FAILED(reference.code) || !reference.object)
        Refused(VeltraneFormat::Id(child), "GetReferenceObject", reference.code);
      const std::string id = VeltraneFormat::Id(reference.object);
      auto [use, added] = useOf.emplace(id, node.uses.size());
      if (added)
        node.uses.emplace_back(id, 1);
      else
        ++node.uses[use->second].second;
    }
  }

  // Occurrences flow from the root down the uses in topological order (a reverse
  // post-order of an iterative depth-first walk; the graph has no cycle).
  std::vector<std::size_t> order;
  std::vector<bool> seen(_nodes.size(), false);
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};
  seen[0] = true;
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    if (next == _nodes[node].uses.size()) {
      order.push_back(node);
      stack.pop_back();
      continue;
    }
    auto found = _index.find(_nodes[node].uses[next++].first);
    if (found == _index.end()) continue;  // not reported below the root: left out
    if (!seen[found->second]) {
      seen[found->second] = true;
      stack.emplace_back(found->second, 0);
    }
  }
  _nodes[0].occurrences = 1;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Node& node = _nodes[*it];
    for (const auto& [id, count] : node.uses) {
      auto found = _index.find(id);
      if (found == _index.end()) continue;
      std::uint64_t added = 0;
      for (int i = 0; i < count; ++i) added = SaturatingAdd(added, node.occurrences);
      _nodes[found->second].occurrences = SaturatingAdd(_nodes[found->second].occurrences, added);
    }
  }
}
