// graph: the reference graph in Graphviz DOT: one node per reference, one edge per
// pair of father and instantiated reference, labelled with the number of instances.
#include "VeltraneCommands.h"
#include "VeltraneFormat.h"
#include "VeltraneProductGraph.h"
#include "VeltraneWorkspace.h"

namespace {

// A DOT string literal. A line break is DOT's own "\n"; other control characters show
// as their escapes ("\x1B"), their backslashes doubled for DOT.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  std::string plain;  // a run without quotes, backslashes and line breaks
  auto flush = [&] {
    for (char c : VeltraneFormat::Text(plain)) {
      if (c == '\\') quoted += '\\';
      quoted += c;
    }
    plain.clear();
  };
  for (char c : text) {
    if (c == '"' || c == '\\' || c == '\n') {
      flush();
      quoted += c == '\n' ? std::string("\\n") : std::string("\\") + c;
    } else {
      plain += c;
    }
  }
  flush();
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
    out << answer.dump(2, ' ', false, VeltraneJson::error_handler_t::replace) << "\n";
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
