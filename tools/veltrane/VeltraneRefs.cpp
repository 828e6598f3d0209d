// refs: the references below the root, each with its instance and occurrence counts.
#include <algorithm>

#include "VeltraneCommands.h"
#include "VeltraneFormat.h"
#include "VeltraneProductGraph.h"
#include "VeltraneTable.h"
#include "VeltraneWorkspace.h"

// Builds the product graph from the workspace's root, then writes it to out either as one JSON
// object or as a text table.
void VeltraneRefs(const VeltraneWorkspace& workspace, bool json, std::ostream& out) {
  const VeltraneProductGraph graph(workspace.Root());
  const auto& nodes = graph.Nodes();
  if (json) {
    VeltraneJson references = VeltraneJson::array();
    // Starts at 1 because nodes[0] is the root, which the JSON reports separately as "root".
    for (std::size_t i = 1; i < nodes.size(); ++i) {
      references.push_back({{"id", nodes[i].id},
                            {"name", nodes[i].name},
                            {"instances", nodes[i].instances},
                            {"occurrences", nodes[i].occurrences}});
      // Only a count that saturated says so.
      if (VeltraneFormat::Saturated(nodes[i].occurrences))
        references.back()["occurrencesSaturated"] = true;
    }
    VeltraneJson answer = {{"root", nodes[0].id}, {"references", std::move(references)}};
    // With the replace handler, bytes that are not valid UTF-8 come out as U+FFFD; the default
    // handler would throw instead and lose the answer.
    out << answer.dump(2, ' ', false, VeltraneJson::error_handler_t::replace) << "\n";
    return;
  }
  VeltraneTable table({"REFERENCE", "NAME", "INSTANCES", "OCCURRENCES"});
  for (std::size_t i = 1; i < nodes.size(); ++i)
    table.Add({VeltraneFormat::Text(nodes[i].id), VeltraneFormat::Text(nodes[i].name),
               std::to_string(nodes[i].instances), VeltraneFormat::Count(nodes[i].occurrences)});
  // A root without references still prints the table, with no rows.
  table.Print(out);
}
