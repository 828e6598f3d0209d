// StepLengthUnit: the length unit that a STEP representation context assigns to its
// items (GLOBAL_UNIT_ASSIGNED_CONTEXT): an SI unit with its prefix ("mm", "m", "um") or
// a conversion-based unit ("inch", "foot") with its size in metres. Stateless.
#pragma once

#include <Standard_Handle.hxx>

#include "ProductStructure.h"

class StepRepr_RepresentationContext;
class StepBasic_NamedUnit;

class StepLengthUnit {
 public:
  // The context's length unit; metres is 0 when it states none that can be read. When it
  // states length units of which none has a size that can be known (a conversion-based
  // unit of no positive factor, or of a factor in no length unit), unreadable (when given)
  // is set to the first of them.
  static PSLengthUnit Of(const Handle(StepRepr_RepresentationContext) & context,
                         Handle(StepBasic_NamedUnit) * unreadable = nullptr);

  // One named unit, when it is a length unit; metres 0 otherwise.
  static PSLengthUnit OfUnit(const Handle(StepBasic_NamedUnit) & unit);
};
