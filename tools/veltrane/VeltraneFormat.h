// VeltraneFormat: how veltrane writes what it found: result codes by name, numbers,
// placements and objects, as text for people and as JSON for scripts. Stateless.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORMathTransformation.h"
#include "KORPSValue.h"
#include "ProductStructure.h"

using VeltraneJson = nlohmann::ordered_json;

class VeltraneFormat {
 public:
  // "S_OK", "E_FAIL", ... or the code in hexadecimal.
  static std::string Code(HRESULT code);
  // A count of the product graph, which saturates rather than wraps: the largest value
  // is shown as "18446744073709551615 or more".
  static std::string Count(std::uint64_t count);
  static bool Saturated(std::uint64_t count) { return count == UINT64_MAX; }
  // Shortest form with at most 9 significant digits; values within 1e-9 of an integer
  // print as it, and no negative zero.
  static std::string Number(double value);
  // "at (x, y, z)", then the unit's name when the file states one ("at (1, 2, 3) mm"),
  // then " rotated (r00 r01 r02 / r10 ... / ... r22)" unless the rotation is the identity.
  static std::string Placement(const KORMathTransformation& placement,
                               const PSLengthUnit& unit = PSLengthUnit());
  static VeltraneJson PlacementJson(const KORMathTransformation& placement);
  // {"name": ..., "metres": ...}, or null when the file states no unit.
  static VeltraneJson LengthUnitJson(const PSLengthUnit& unit);
  // An attribute value: true/false, the number (a real in its shortest form that reads
  // back the same), or the string in double quotes, escaped as Text escapes, with '"'
  // and '\' too.
  static std::string Value(const KORPSValue& value);
  static VeltraneJson ValueJson(const KORPSValue& value);
  // A size for a message: "6.1 GiB (6549504000 bytes)" (tenths cut, not rounded, so that
  // "at least" holds), "1.0 GiB" without exact, "512 bytes" below 1 KiB.
  static std::string Bytes(std::uint64_t bytes, bool exact = true);
  // Text from the file for a line of text output, its control characters escaped
  // (JSON output escapes them itself).
  static std::string Text(const std::string& text);
  // An id or a name quoted for a message: escaped and cut short (PSText::Quoted).
  static std::string Quoted(const std::string& text);
  // The session id and the name of an object, "?" when it is no session object.
  static std::string Id(const KORBaseUnknown* object);
  static std::string Name(const KORBaseUnknown* object);
  // "Name (id)", or "-" for null, for text output (escaped).
  static std::string Label(const KORBaseUnknown* object);

  // How many of the notes of what a reader left out are shown (on stderr, by stat): a
  // file may make millions of them. The rest are counted; convert writes them all.
  static constexpr std::size_t kShownNotes = 10;
  // What stands for the notes past the first kShownNotes of count: "and 3 more notes
  // (convert writes every one)"; empty when all are shown.
  static std::string MoreNotes(std::size_t count);
  // The lines that tell notes: the first kShownNotes, then MoreNotes when there are more.
  static std::vector<std::string> ShownNotes(const std::vector<std::string>& notes);
};
