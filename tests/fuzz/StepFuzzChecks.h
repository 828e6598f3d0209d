// What the STEP fuzz targets ask of every document that a reading gives: that it holds
// together (the session builder takes it; a refusal there is a fault of the reader, and
// escapes as a finding) and that the child's encoding hands it back unchanged (else the
// target aborts). Header only; stateless.
#pragma once

#include <cstdlib>

#include "KORPSSession.h"
#include "PSSessionBuilder.h"
#include "ProductStructure.h"
#include "StepStructureCodec.h"

inline void CheckStepDocument(const ProductStructure& structure) {
  if (!(StepStructureCodec::Decode(StepStructureCodec::Encode(structure), "input") == structure))
    std::abort();
  KORPSSession session;
  PSSessionBuilder::Build(structure, session, "input", PSComponentTypes::HostBaseTypes());
}
