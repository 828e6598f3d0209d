// graph: the reference graph in Graphviz DOT: one node per reference, one edge per
// pair of father and instantiated reference, labelled with the number of instances.
#include "VeltraneCommands.h"
#include "VeltraneFormat.h"
#include "VeltraneProductGraph.h"
#include "VeltraneWorkspace.h"

namespace {

// A DOT string literal.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void VeltraneGraph(const VeltraneWorkspace& workspace, bool json, std::ostream& out) {
  const VeltraneProductGraph graph(workspace.Root());
  if (json) {
    VeltraneJson nodes = VeltraneJson::array();
    VeltraneJson edges = VeltraneJson::array();
    for (const auto& node : graph.Nodes()) {
      nodes.push_back({{"id", node.id}, {"name", node.name}});
      for (const auto& [reference, count] : node.uses)
        edges.push_back({{"from", node.id}, {"to", reference}, {"instances", count}});
    }
    VeltraneJson answer = {
        {"root", workspace.RootId()}, {"nodes", std::move(nodes)}, {"edges", std::move(edges)}};
    out << answer.dump(2) << "\n";
    return;
  }
  out << "digraph " << Quoted(workspace.RootId()) << " {\n"
      << "  node [shape=box];\n";
  for (const auto& node : graph.Nodes())
    out << "  " << Quoted(node.id) << " [label=" << Quoted(node.name + "\n" + node.id)
        << (node.id == workspace.RootId() ? ", style=bold" : "") << "];\n";
  for (const auto& node : graph.Nodes())
    for (const auto& [reference, count] : node.uses)
      out << "  " << Quoted(node.id) << " -> " << Quoted(reference)
          << " [label=" << Quoted(std::to_string(count)) << "];\n";
  out << "}\n";
}
