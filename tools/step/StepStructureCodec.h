// StepStructureCodec: a ProductStructure as bytes, for handing a document from the child
// process that reads a STEP file to its parent. Both ends are the same program on the
// same machine, so numbers travel in the machine's own layout and reals keep every bit.
// Stateless; thread-safe.
#pragma once

#include <string>

#include "ProductStructure.h"

class StepStructureCodec {
 public:
  static std::string Encode(const ProductStructure& structure);
  // Throws ProductStructureError naming origin when bytes are not a whole encoding.
  static ProductStructure Decode(const std::string& bytes, const std::string& origin);
};
