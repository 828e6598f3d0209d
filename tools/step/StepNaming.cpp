/*
 * Hands out ids by trying numbered variants against the set of those taken, and derives names and
 * attributes from the file.
 */
#include "StepNaming.h"

std::string StepNaming::Unused(const std::string& wanted) {
  auto next = _next.find(wanted);
  if (next == _next.end()) {
    if (Claim(wanted)) return wanted;
    next = _next.emplace(wanted, 2).first;
  }
  std::string id;
  // Asked three times for "part", this gives part, part-2, part-3; a number already claimed
  // directly is skipped.
  do id = wanted + "-" + std::to_string(next->second++);
  while (!Claim(id));
  return id;
}

std::string StepNaming::FileStem(const std::string& path) {
  // Without a separator, npos + 1 wraps to 0 and the whole path is kept.
  std::string stem = path.substr(path.find_last_of("/\\") + 1);
  const std::size_t dot = stem.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? stem : stem.substr(0, dot);
}

void StepNaming::KeepStepId(PSObject& object, const std::string& stepId) {
  if (stepId.empty()) return;
  PSValue value;
  value.kind = PSValue::Kind::String;
  value.text = stepId;
  object.attributes["PLM_ExternalID"] = value;
}
