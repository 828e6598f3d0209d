// StepMeshCodec: a StepMesh as bytes, one frame of the contained reader's answer. Both
// ends are the same program on the same machine, so numbers travel in the machine's own
// layout. Decode checks what it takes as the caller will use it: every index names a
// vertex of the mesh, every position is a finite number, a meshed shape has a triangle,
// and nothing is sized by a count that its bytes do not hold. Stateless; thread-safe.
#pragma once

#include <string>

#include "StepMesh.h"

class StepMeshCodec {
 public:
  static std::string Encode(const StepMesh& mesh);
  // Throws ProductStructureError naming origin when bytes are not a whole, sound encoding.
  static StepMesh Decode(const std::string& bytes, const std::string& origin);
};
