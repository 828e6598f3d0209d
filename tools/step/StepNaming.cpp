#include "StepNaming.h"

std::string StepNaming::Unused(const std::string& wanted) {
  std::string id = wanted;
  for (int n = 2; !Claim(id); ++n) id = wanted + "-" + std::to_string(n);
  return id;
}

std::string StepNaming::FileStem(const std::string& path) {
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
