// stat: what a structure holds, counted on its reference graph (never by expanding the
// tree, whose occurrences may number 2^64): references, instances, occurrences, depth,
// leaf parts, representations, the length unit and what the file's reader left out (the
// first notes of it, the rest counted).
#include <algorithm>
#include <set>

#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"
#include "VeltraneProductGraph.h"
#include "VeltraneTable.h"
#include "VeltraneWorkspace.h"

// Counts in one pass over the graph's nodes, then writes the same figures as JSON or as an aligned
// table. Nothing goes to out until that pass is over, so a refused query throws without leaving
// half an answer behind.
void VeltraneStat(const VeltraneWorkspace& workspace, bool json, std::ostream& out) {
  const VeltraneProductGraph graph(workspace.Root());
  std::size_t leaves = 0, representations = 0;
  // Keyed by id, so a representation reference shared by several parts counts once here, while
  // representations counts every instance of it. Two parts that each hold one instance of the same
  // shape give 2 representations of 1 reference.
  std::set<std::string> representationReferences;
  for (const VeltraneProductGraph::Node& node : graph.Nodes()) {
    if (node.children.empty()) ++leaves;
    VeltraneNavigator::Objects reps;
    // Asked once per node and not per occurrence, so a part placed a hundred times adds its
    // representations a single time.
    const HRESULT code = VeltraneNavigator::RepInstances(node.reference, reps);
    if (FAILED(code)) throw VeltraneError::Refused(node.id, "GetRepInstancesIterator", code);
    representations += reps.size();
    for (const KORBaseUnknown_var& rep : reps) {
      // An instance whose reference does not resolve stays in the instance count but adds no id to
      // the set.
      const VeltraneAnswer reference = VeltraneNavigator::Reference(rep);
      if (reference.object) representationReferences.insert(VeltraneFormat::Id(reference.object));
    }
  }
  // The first node stands for the root; its height is the depth reported below.
  const VeltraneProductGraph::Node& root = graph.Nodes()[0];
  const std::uint64_t occurrences = graph.Occurrences();
  const PSLengthUnit& unit = workspace.LengthUnit();
  // What was left out: the first notes, the rest counted.
  const std::vector<std::string>& notes = workspace.LeftOut();
  // End of the notes to show. With no more notes than kShownNotes it equals notes.end(), which is
  // how both outputs know that nothing remains to be counted.
  const auto shown = notes.begin() + static_cast<std::ptrdiff_t>(
                                         std::min(notes.size(), VeltraneFormat::kShownNotes));
  if (json) {
    VeltraneJson answer = {{"root", {{"id", root.id}, {"name", root.name}}},
                           {"references", graph.Nodes().size()},
                           {"instances", graph.ChildCount()},
                           {"occurrences", occurrences}};
    // Only a count that saturated says so, after the count.
    if (VeltraneFormat::Saturated(occurrences)) answer["occurrencesSaturated"] = true;
    answer.update(VeltraneJson{{"depth", root.height},
                               {"leafParts", leaves},
                               {"representationInstances", representations},
                               {"representationReferences", representationReferences.size()},
                               {"lengthUnit", VeltraneFormat::LengthUnitJson(unit)},
                               {"leftOut", std::vector<std::string>(notes.begin(), shown)}});
    // Only notes that are not shown are counted, after those that are.
    if (shown != notes.end()) answer["leftOutNotShown"] = notes.end() - shown;
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw
    // on a name with a bad byte.
    out << answer.dump(2, ' ', false, VeltraneJson::error_handler_t::replace) << "\n";
    return;
  }
  out << VeltraneFormat::Text(root.name) << " (" << VeltraneFormat::Text(root.id) << ")\n";
  VeltraneTable table({"  references", std::to_string(graph.Nodes().size())});
  table.Add({"  instances", std::to_string(graph.ChildCount())});
  // Goes through Count, unlike the plain numbers around it, because this figure may have
  // saturated.
  table.Add({"  occurrences", VeltraneFormat::Count(occurrences)});
  table.Add({"  depth", std::to_string(root.height)});
  table.Add({"  leaf parts", std::to_string(leaves)});
  table.Add({"  representations", std::to_string(representations) + " (of " +
                                      std::to_string(representationReferences.size()) +
                                      " representation references)"});
  // A unit whose metres are not above zero is taken as not stated.
  table.Add({"  length unit", unit.metres > 0 ? VeltraneFormat::Text(unit.name) + " (" +
                                                    VeltraneFormat::Number(unit.metres) + " m)"
                                              : "none stated"});
  table.Add({"  left out", workspace.LeftOut().empty()
                               ? "nothing"
                               : std::to_string(workspace.LeftOut().size()) +
                                     (workspace.LeftOut().size() == 1 ? " thing" : " things")});
  table.Print(out);
  for (auto line = notes.begin(); line != shown; ++line)
    out << "    " << VeltraneFormat::Text(*line) << "\n";
  // MoreNotes is given the total number of notes, whereas the JSON field holds only the remainder.
  if (shown != notes.end()) out << "    " << VeltraneFormat::MoreNotes(notes.size()) << "\n";
}
