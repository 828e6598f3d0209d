// StepLengthUnit: the length unit that a STEP representation context assigns to its
// items (GLOBAL_UNIT_ASSIGNED_CONTEXT), read from StepFacts: an SI unit with its prefix
// ("mm", "m", "um") or a conversion-based unit ("inch", "foot") with its size in metres.
// Stateless.
#pragma once

#include <cstddef>

#include "ProductStructure.h"
#include "StepFacts.h"

class StepLengthUnit {
 public:
  // The SI prefixes in the order of StepFacts::Unit::prefix: Exa first, Atto last.
  static constexpr int kPrefixes = 16;

  // The context's length unit; metres is 0 when it states none that can be read. When it
  // states length units of which none has a size that can be known (a conversion-based
  // unit of no positive factor, or of a factor in no length unit), unreadable (when given)
  // is set to the first of them, otherwise to StepFacts::kNone.
  static PSLengthUnit Of(const StepFacts& facts, std::size_t context,
                         std::size_t* unreadable = nullptr);

  // One named unit, when it is a length unit; metres 0 otherwise.
  static PSLengthUnit OfUnit(const StepFacts& facts, std::size_t unit);
};
