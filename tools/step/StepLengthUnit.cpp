/*
 * Works out what a unit measures in metres and what to call it. Of goes through a context's units
 * in their order and returns the first that OfUnit can size; OfUnit gets the size from Metres,
 * which multiplies conversion factors down to an SI metre. A size of 0 stands for "not known" at
 * every level, and kNone is tested before an index is used on the facts.
 */
#include "StepLengthUnit.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {

struct Prefix {
  const char* symbol;
  double factor;
};

// A unit's prefix number is the position in this table, so the order must not change.
constexpr Prefix kPrefixes[StepLengthUnit::kPrefixes] = {
    {"E", 1e18}, {"P", 1e15},  {"T", 1e12},  {"G", 1e9},  {"M", 1e6},  {"k", 1e3},
    {"h", 1e2},  {"da", 1e1},  {"d", 1e-1},  {"c", 1e-2}, {"m", 1e-3}, {"u", 1e-6},
    {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}, {"a", 1e-18}};

Prefix PrefixOf(const StepFacts::Unit& unit) {
  // A number outside the table means no prefix: the plain metre, with factor 1.
  if (unit.prefix < 0 || unit.prefix >= StepLengthUnit::kPrefixes) return {"", 1.0};
  return kPrefixes[unit.prefix];
}

// The size in metres of a unit, following conversion factors down to an SI unit; a
// chain longer than a few links is taken as no size (the file would loop).
double Metres(const StepFacts& facts, std::size_t index, int depth) {
  if (index == StepFacts::kNone || depth > 8) return 0;
  const StepFacts::Unit& unit = facts.units[index];
  switch (unit.kind) {
    case StepFacts::Unit::Kind::Si:
      return unit.metre ? PrefixOf(unit).factor : 0;
    case StepFacts::Unit::Kind::Conversion: {
      if (!unit.factorReadable) return 0;
      // An inch stated as 25.4 of a millimetre gives 25.4 * 0.001 = 0.0254. An unknown base
      // returns 0, which makes the whole product 0.
      const double metres = unit.factor * Metres(facts, unit.base, depth + 1);
      return std::isfinite(metres) && metres > 0 ? metres : 0;
    }
    case StepFacts::Unit::Kind::Other:
      break;
  }
  return 0;
}

}  // namespace

PSLengthUnit StepLengthUnit::OfUnit(const StepFacts& facts, std::size_t index) {
  PSLengthUnit found;
  if (index == StepFacts::kNone || !facts.units[index].length) return found;
  const StepFacts::Unit& unit = facts.units[index];
  found.metres = Metres(facts, index, 0);
  // Without a size the name stays unset too, even if the file gives one.
  if (found.metres == 0) return found;
  if (unit.kind == StepFacts::Unit::Kind::Si) {
    found.name = std::string(PrefixOf(unit).symbol) + "m";
  } else if (unit.kind == StepFacts::Unit::Kind::Conversion) {
    // Files name these in capitals ('INCH'); people read them in lower case.
    found.name = unit.name;
    for (char& c : found.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (found.name.empty()) found.name = "unit";
  }
  return found;
}

PSLengthUnit StepLengthUnit::Of(const StepFacts& facts, std::size_t context,
                                std::size_t* unreadable) {
  if (unreadable) *unreadable = StepFacts::kNone;
  if (context == StepFacts::kNone || !facts.contexts[context].assignsUnits) return PSLengthUnit();
  std::size_t first = StepFacts::kNone;
  for (std::size_t index : facts.contexts[context].units) {
    const PSLengthUnit unit = OfUnit(facts, index);
    if (unit.metres > 0) return unit;
    // Units that are not lengths are passed over, so that only a length unit is told as
    // unreadable.
    if (first == StepFacts::kNone && index != StepFacts::kNone && facts.units[index].length)
      first = index;
  }
  if (unreadable) *unreadable = first;
  return PSLengthUnit();
}
