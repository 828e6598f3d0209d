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

  // Check's rules on one object, for a builder that takes the objects one at a time:
  // whether type (an object's own) is one of the host's base types, which Check refuses,
  // and whether a placement is rigid (an orthonormal rotation without reflection), as
  // Check requires. Stretch: how much a rigid placement's rotation may lengthen a vector
  // at most (1 for an exact rotation), NaN for one that is not rigid.
  static bool IsHostBaseType(const std::string& type);
  static bool IsRigid(const PSPlacement& placement);
  static double Stretch(const PSPlacement& placement);
  // Whether Check's bound on how far composed placements may put a part holds for any
  // structure of at most references references whose instances' translations are at most
  // translation long and whose rotations stretch at most stretch: a builder that knows no
  // more than that may skip the whole check of reach when this is true.
  static bool WithinReach(double translation, double stretch, std::size_t references);
};
