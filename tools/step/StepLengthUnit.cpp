/*
 * Turns the units assigned to a representation context into one length unit with a name and a size
 * in metres. Of takes the unit list from UnitsOf and asks OfUnit about its entries in order;
 * OfUnit filters with IsLength, gets the size from Metres and only then picks a name. A size of 0
 * is the shared signal for a unit that cannot be used, so a new kind of unit has to be known to
 * both IsLength and Metres.
 */
#include "StepLengthUnit.h"

#include <StepBasic_ConversionBasedUnit.hxx>
#include <StepBasic_ConversionBasedUnitAndLengthUnit.hxx>
#include <StepBasic_HArray1OfNamedUnit.hxx>
#include <StepBasic_LengthUnit.hxx>
#include <StepBasic_MeasureWithUnit.hxx>
#include <StepBasic_NamedUnit.hxx>
#include <StepBasic_SiUnit.hxx>
#include <StepBasic_SiUnitAndLengthUnit.hxx>
#include <StepBasic_Unit.hxx>
#include <StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx.hxx>
#include <StepGeom_GeometricRepresentationContextAndGlobalUnitAssignedContext.hxx>
#include <StepRepr_GlobalUnitAssignedContext.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <TCollection_HAsciiString.hxx>
#include <cctype>
#include <cmath>
#include <string>

namespace {

struct Prefix {
  const char* symbol;
  double factor;
};

// A unit without a prefix gets an empty symbol and factor 1, so a plain metre comes out as "m"
// with size 1.
Prefix PrefixOf(const Handle(StepBasic_SiUnit) & unit) {
  if (!unit->HasPrefix()) return {"", 1.0};
  switch (unit->Prefix()) {
    case StepBasic_spExa:
      return {"E", 1e18};
    case StepBasic_spPeta:
      return {"P", 1e15};
    case StepBasic_spTera:
      return {"T", 1e12};
    case StepBasic_spGiga:
      return {"G", 1e9};
    case StepBasic_spMega:
      return {"M", 1e6};
    case StepBasic_spKilo:
      return {"k", 1e3};
    case StepBasic_spHecto:
      return {"h", 1e2};
    case StepBasic_spDeca:
      return {"da", 1e1};
    case StepBasic_spDeci:
      return {"d", 1e-1};
    case StepBasic_spCenti:
      return {"c", 1e-2};
    case StepBasic_spMilli:
      return {"m", 1e-3};
    case StepBasic_spMicro:
      return {"u", 1e-6};
    case StepBasic_spNano:
      return {"n", 1e-9};
    case StepBasic_spPico:
      return {"p", 1e-12};
    case StepBasic_spFemto:
      return {"f", 1e-15};
    // Atto leaves the switch for the return below it, so that the function ends in a return on
    // every path.
    case StepBasic_spAtto:
      break;
  }
  return {"a", 1e-18};
}

// The two combined types are tested by name because they hold their length unit as a member and do
// not derive from StepBasic_LengthUnit.
bool IsLength(const Handle(StepBasic_NamedUnit) & unit) {
  return unit->IsKind(STANDARD_TYPE(StepBasic_SiUnitAndLengthUnit)) ||
         unit->IsKind(STANDARD_TYPE(StepBasic_ConversionBasedUnitAndLengthUnit)) ||
         unit->IsKind(STANDARD_TYPE(StepBasic_LengthUnit));
}

// The size in metres of a unit, following conversion factors down to an SI unit; a
// chain longer than a few links is taken as no size (the file would loop).
double Metres(const Handle(StepBasic_NamedUnit) & unit, int depth) {
  if (unit.IsNull() || depth > 8) return 0;
  if (Handle(StepBasic_SiUnit) si = Handle(StepBasic_SiUnit)::DownCast(unit)) {
    // An SI unit other than the metre, such as a radian, has no size in metres.
    if (si->Name() != StepBasic_sunMetre) return 0;
    return PrefixOf(si).factor;
  }
  if (Handle(StepBasic_ConversionBasedUnit) converted =
          Handle(StepBasic_ConversionBasedUnit)::DownCast(unit)) {
    const Handle(StepBasic_MeasureWithUnit) factor = converted->ConversionFactor();
    if (factor.IsNull() || factor->ValueComponentMember().IsNull()) return 0;
    const double value = factor->ValueComponent();
    // For an inch given as 25.4 millimetres, value is 25.4 and the recursion returns 0.001, which
    // makes 0.0254. A base of 0 makes the product 0, so a failure deeper in the chain reaches the
    // caller.
    const double base = Metres(factor->UnitComponent().NamedUnit(), depth + 1);
    const double metres = value * base;
    // Zero, negative, infinite and NaN results all become 0, so callers need to test for that one
    // value only.
    return std::isfinite(metres) && metres > 0 ? metres : 0;
  }
  return 0;
}

// The two combined contexts hold the global unit context as a part, which has to be unwrapped; the
// plain one is cast directly. A null or other context gives a null handle.
Handle(StepBasic_HArray1OfNamedUnit)
    UnitsOf(const Handle(StepRepr_RepresentationContext) & context) {
  if (Handle(StepGeom_GeometricRepresentationContextAndGlobalUnitAssignedContext) units = Handle(
          StepGeom_GeometricRepresentationContextAndGlobalUnitAssignedContext)::DownCast(context)) {
    const Handle(StepRepr_GlobalUnitAssignedContext) assigned = units->GlobalUnitAssignedContext();
    return assigned.IsNull() ? Handle(StepBasic_HArray1OfNamedUnit)() : assigned->Units();
  }
  if (Handle(StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx) units = Handle(
          StepGeom_GeomRepContextAndGlobUnitAssCtxAndGlobUncertaintyAssCtx)::DownCast(context)) {
    const Handle(StepRepr_GlobalUnitAssignedContext) assigned = units->GlobalUnitAssignedContext();
    return assigned.IsNull() ? Handle(StepBasic_HArray1OfNamedUnit)() : assigned->Units();
  }
  if (Handle(StepRepr_GlobalUnitAssignedContext) assigned =
          Handle(StepRepr_GlobalUnitAssignedContext)::DownCast(context))
    return assigned->Units();
  return Handle(StepBasic_HArray1OfNamedUnit)();
}

}  // namespace

PSLengthUnit StepLengthUnit::OfUnit(const Handle(StepBasic_NamedUnit) & unit) {
  PSLengthUnit found;
  if (unit.IsNull() || !IsLength(unit)) return found;
  found.metres = Metres(unit, 0);
  // The name is set only once a size is known. A centimetre continues from here with 0.01 and
  // becomes "cm".
  if (found.metres == 0) return found;
  if (Handle(StepBasic_SiUnit) si = Handle(StepBasic_SiUnit)::DownCast(unit)) {
    found.name = std::string(PrefixOf(si).symbol) + "m";
  } else if (Handle(StepBasic_ConversionBasedUnit) converted =
                 Handle(StepBasic_ConversionBasedUnit)::DownCast(unit)) {
    // Files name these in capitals ('INCH'); people read them in lower case.
    if (!converted->Name().IsNull()) found.name = converted->Name()->ToCString();
    for (char& c : found.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A unit with a known size but an empty name still gets a word to show.
    if (found.name.empty()) found.name = "unit";
  }
  return found;
}

PSLengthUnit StepLengthUnit::Of(const Handle(StepRepr_RepresentationContext) & context,
                                Handle(StepBasic_NamedUnit) * unreadable) {
  const Handle(StepBasic_HArray1OfNamedUnit) units = UnitsOf(context);
  if (units.IsNull()) return PSLengthUnit();
  Handle(StepBasic_NamedUnit) first;
  for (Standard_Integer i = units->Lower(); i <= units->Upper(); ++i) {
    const Handle(StepBasic_NamedUnit)& named = units->Value(i);
    const PSLengthUnit unit = OfUnit(named);
    // The first unit with a size wins, so a broken length unit listed before a good one does no
    // harm and is not reported.
    if (unit.metres > 0) return unit;
    if (first.IsNull() && !named.IsNull() && IsLength(named)) first = named;
  }
  // Reached only when no unit had a size; the handle is null here if the list held no length unit
  // at all.
  if (unreadable) *unreadable = first;
  return PSLengthUnit();
}
