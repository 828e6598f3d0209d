// instances: the first instances below the root (GetAllChildrenFirstInstances), each
// object once however many occurrences it has, ordered by id (natural order).
#include <algorithm>

#include "PSIdOrder.h"
#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneNavigator.h"
#include "VeltraneTable.h"
#include "VeltraneWorkspace.h"

// Collects the instances into rows of plain strings, sorts the rows, then writes them as one JSON
// answer or as a table. Nothing is written before the navigator has answered, so a refusal leaves
// the output untouched.
void VeltraneInstances(const VeltraneWorkspace& workspace, bool json, std::ostream& out) {
  KORBaseUnknown* root = workspace.Root();
  VeltraneNavigator::Objects instances;
  const HRESULT code = VeltraneNavigator::FirstInstances(root, instances);
  // Only failure codes throw; S_FALSE counts as success and goes on with whatever instances were
  // given.
  if (FAILED(code))
    throw VeltraneError::Refused(workspace.RootId(), "GetAllChildrenFirstInstances", code);
  struct Row {
    std::string id, name, father, reference;
  };
  std::vector<Row> rows;
  for (const KORBaseUnknown_var& instance : instances) {
    const VeltraneAnswer father = VeltraneNavigator::Father(instance);
    const VeltraneAnswer reference = VeltraneNavigator::Reference(instance);
    // A missing father or reference becomes "-" here, so both output forms show the same mark.
    rows.push_back({VeltraneFormat::Id(instance), VeltraneFormat::Name(instance),
                    father.object ? VeltraneFormat::Id(father.object) : "-",
                    reference.object ? VeltraneFormat::Id(reference.object) : "-"});
  }
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return PSIdOrder::Less(a.id, b.id); });
  if (json) {
    VeltraneJson list = VeltraneJson::array();
    for (const Row& row : rows)
      list.push_back({{"id", row.id},
                      {"name", row.name},
                      {"father", row.father},
                      {"reference", row.reference}});
    VeltraneJson answer = {{"root", workspace.RootId()}, {"instances", std::move(list)}};
    // With the replace handler, bytes that are not valid UTF-8 come out as U+FFFD; the default
    // handler would throw.
    out << answer.dump(2, ' ', false, VeltraneJson::error_handler_t::replace) << "\n";
    return;
  }
  VeltraneTable table({"INSTANCE", "NAME", "FATHER", "REFERENCE"});
  // Cells are escaped here because the rows hold raw text, which the JSON branch needs.
  for (const Row& row : rows)
    table.Add({VeltraneFormat::Text(row.id), VeltraneFormat::Text(row.name),
               VeltraneFormat::Text(row.father), VeltraneFormat::Text(row.reference)});
  table.Print(out);
}
