// PSChecker: checks that a ProductStructure hangs together before anything is built
// from it: no type that is one of the host's base types, unique ids, a root that is a
// reference, fathers and instantiated objects that exist and are of the right kind, rigid
// placements, no cycle of references, and placements that, composed down any path, stay
// within 1e300 of the origin, so that every absolute placement is finite.
// Stateless; thread-safe. The checks cost in proportion to the size of the document.
#pragma once

#include <cstddef>
#include <string>

#include "ProductStructure.h"

class PSChecker {
 public:
  // Throws ProductStructureError naming origin, the object's place in the document,
  // its id and what is wrong, for the first fault found.
  static void Check(const ProductStructure& structure, const std::string& origin);
  // The number of references on the longest chain from the root down (1 for a root
  // without instances), for a structure that passed Check.
  static std::size_t Depth(const ProductStructure& structure);
};
