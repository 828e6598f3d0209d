// StepLengthUnit: the length unit that a STEP representation context assigns to its
// items (GLOBAL_UNIT_ASSIGNED_CONTEXT): an SI unit with its prefix ("mm", "m", "um") or
// a conversion-based unit ("inch", "foot") with its size in metres. Stateless.
#pragma once

#include <Standard_Handle.hxx>

#include "document/ProductStructure.h"

class StepRepr_RepresentationContext;
class StepBasic_NamedUnit;

class StepLengthUnit {
 public:
  // The context's length unit; metres is 0 when it states none (or states one whose
  // size cannot be known, such as a conversion-based unit of no positive factor).
  static PSLengthUnit Of(const Handle(StepRepr_RepresentationContext) & context);

  // One named unit, when it is a length unit; metres 0 otherwise.
  static PSLengthUnit OfUnit(const Handle(StepBasic_NamedUnit) & unit);
};
