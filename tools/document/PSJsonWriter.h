// PSJsonWriter: writes a ProductStructure in the command's JSON file format, the form
// that PSJsonReader reads back into the same structure. Stateless; thread-safe.
#pragma once

#include <string>

#include "ProductStructure.h"

class PSJsonWriter {
 public:
  // The document as indented JSON text ending with a newline. Empty type names and
  // empty attribute maps are left out; placements are always written. Throws
  // ProductStructureError when a text is not valid UTF-8.
  static std::string Write(const ProductStructure& structure);
};
