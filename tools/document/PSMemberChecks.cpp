/*
 * Judges one value at a time, without looking at the rest of the document; a PSFault returned as
 * {} has an empty text and means that the value passed.
 */
#include "PSMemberChecks.h"

#include <string_view>
#include <unordered_map>

#include "PSError.h"

namespace {

bool HoldsControl(const std::string& text) {
  for (char c : text)
    if (PSIsControl(c)) return true;
  return false;
}

}  // namespace

PSFault PSMemberChecks::Id(const std::string& id) {
  if (id.empty()) return {"the id is empty"};
  if (HoldsControl(id)) return {"the id holds a control character"};
  return {};
}

PSFault PSMemberChecks::Type(const std::string& type) {
  if (type.empty())
    return {"the type is empty; leave \"type\" out for the default type of its kind"};
  return {};
}

PSFault PSMemberChecks::GeometryFile(const std::string& name) {
  if (name.empty())
    return {"the name of the geometry file is empty; leave \"geometry\" out for none"};
  return {};
}

PSFault PSMemberChecks::UnitName(const std::string& name) {
  if (name.empty()) return {"the name is empty"};
  return {};
}

PSFault PSMemberChecks::UnitSize(const double& metres) {
  // Negated rather than written as metres <= 0, so that a NaN, for which every comparison is
  // false, is refused as well.
  if (!(metres > 0)) return {"the size of the unit must be above 0"};
  return {};
}

PSFault PSMemberChecks::ModuleNames(const std::vector<std::string>& modules) {
  // The keys are views into the strings of modules, which outlive the map and stay unchanged, so
  // no name is copied.
  std::unordered_map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (modules[i].empty()) return {"the module name is empty", i};
    if (HoldsControl(modules[i])) return {"the module name holds a control character", i};
    // A name already present keeps its first index: for A, B, A the third turn gets added false
    // and at->second 0, so the fault lies at element 2 and its text names modules[0].
    auto [at, added] = first.emplace(modules[i], i);
    if (!added)
      return {"the module is named twice, first as modules[" + std::to_string(at->second) + "]", i};
  }
  return {};
}
