#include "PSMemberChecks.h"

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

PSFault PSMemberChecks::UnitName(const std::string& name) {
  if (name.empty()) return {"the name is empty"};
  return {};
}

PSFault PSMemberChecks::UnitSize(const double& metres) {
  if (!(metres > 0)) return {"the size of the unit must be above 0"};
  return {};
}
