/*
 * Turns result codes, numbers, placements, attribute values, sizes and object names into text, and
 * some of them into JSON values. Placement numbers pass through Clean in both forms, so text and
 * JSON agree on what counts as a whole number, while attribute values keep their exact value. Id,
 * Name and the JSON functions return strings unescaped; Label and Value escape what they write. No
 * function keeps state between calls.
 */
#include "VeltraneFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "KORPSObject.h"
#include "PSText.h"

namespace {

// Snaps a value to the nearest integer when it lies less than 1e-9 away: 2.9999999999 becomes 3,
// while 2.99999 stays. NaN and infinities fail the comparison and pass through unchanged.
double Clean(double value) {
  const double rounded = std::round(value);
  if (std::fabs(value - rounded) < 1e-9) value = rounded;
  // -1e-12 rounds to -0.0, which equals 0.0 and so leaves here as plain zero.
  return value == 0.0 ? 0.0 : value;  // no negative zero
}

}  // namespace

std::string VeltraneFormat::Code(HRESULT code) {
  switch (code) {
    case S_OK:
      return "S_OK";
    case S_FALSE:
      return "S_FALSE";
    case E_NOTIMPL:
      return "E_NOTIMPL";
    case E_NOINTERFACE:
      return "E_NOINTERFACE";
    case E_FAIL:
      return "E_FAIL";
    case E_UNEXPECTED:
      return "E_UNEXPECTED";
    case E_OUTOFMEMORY:
      return "E_OUTOFMEMORY";
    case E_INVALIDARG:
      return "E_INVALIDARG";
    default:
      break;
  }
  char text[16];
  // The cast gives %X the unsigned type it needs, so a negative code prints as its eight
  // hexadecimal digits; with "0x" and the terminator that takes 11 of the 16 characters.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

std::string VeltraneFormat::Count(std::uint64_t count) {
  return Saturated(count) ? std::to_string(count) + " or more" : std::to_string(count);
}

std::string VeltraneFormat::Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", Clean(value));
  return text;
}

std::string VeltraneFormat::Placement(const KORMathTransformation& placement,
                                      const PSLengthUnit& unit) {
  std::string text = "at (" + Number(placement.Translation(0)) + ", " +
                     Number(placement.Translation(1)) + ", " + Number(placement.Translation(2)) +
                     ")";
  if (unit.metres > 0) text += " " + Text(unit.name);
  // The comparison is with a pure translation by the same offsets, so only the rotation part can
  // make the two differ.
  if (placement.IsEqual(KORMathTransformation::FromTranslation(
          placement.Translation(0), placement.Translation(1), placement.Translation(2))))
    return text;
  text += " rotated (";
  for (int row = 0; row < 3; ++row) {
    if (row) text += " / ";
    for (int column = 0; column < 3; ++column) {
      if (column) text += " ";
      text += Number(placement.Rotation(row, column));
    }
  }
  return text + ")";
}

VeltraneJson VeltraneFormat::PlacementJson(const KORMathTransformation& placement) {
  VeltraneJson rotation = VeltraneJson::array();
  // The rotation is one flat array of nine numbers, row after row; a script finds row r, column c
  // at index 3 * r + c.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      rotation.push_back(Clean(placement.Rotation(row, column)));
  VeltraneJson translation = VeltraneJson::array();
  for (int i = 0; i < 3; ++i) translation.push_back(Clean(placement.Translation(i)));
  return {{"rotation", rotation}, {"translation", translation}};
}

VeltraneJson VeltraneFormat::LengthUnitJson(const PSLengthUnit& unit) {
  // Written as a negation so that a NaN length also gives null.
  if (!(unit.metres > 0)) return nullptr;
  return {{"name", unit.name}, {"metres", unit.metres}};
}

std::string VeltraneFormat::Value(const KORPSValue& value) {
  switch (value.kind) {
    case KORPSValue::Boolean:
      return value.boolean ? "true" : "false";
    case KORPSValue::Integer:
      return std::to_string(value.integer);
    case KORPSValue::Real: {
      // The value itself, in its shortest text that reads back the same: not snapped to
      // a whole number as placements are, so 1e-300 stays 1e-300.
      char text[32];
      // Tries 9 digits, then one more each time until the text reads back as the same double: 0.1
      // stops at once, 1.0/3 needs 16. Seventeen digits suffice for every finite double, and that
      // limit also ends the loop for NaN, which never equals itself.
      for (int digits = 9;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value.real);
        if (digits == 17 || std::strtod(text, nullptr) == value.real) break;
      }
      return text;
    }
    case KORPSValue::String:
      break;
  }
  return PSText::InQuotes(value.string.Text());
}

VeltraneJson VeltraneFormat::ValueJson(const KORPSValue& value) {
  switch (value.kind) {
    case KORPSValue::Boolean:
      return value.boolean;
    case KORPSValue::Integer:
      return value.integer;
    case KORPSValue::Real:
      return value.real;
    case KORPSValue::String:
      break;
  }
  return value.string.Text();
}

std::string VeltraneFormat::Bytes(std::uint64_t bytes, bool exact) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  std::size_t unit = 0;
  std::uint64_t size = 1024;  // of units[unit]; the remainder times 10 stays below 2^64
  // Moves up a unit while at least 1024 of the current one fit: 1048576 bytes are 1024 KiB, so
  // they become 1.0 MiB.
  for (; bytes / size >= 1024 && unit + 1 < sizeof units / sizeof *units; ++unit) size *= 1024;
  // Integer division cuts the tenths: 2047 bytes leave 1023 after one KiB, and 10230 / 1024 is 9,
  // giving "1.9 KiB".
  std::string text = std::to_string(bytes / size) + "." + std::to_string(bytes % size * 10 / size) +
                     " " + units[unit];
  return exact ? text + " (" + std::to_string(bytes) + " bytes)" : text;
}

std::string VeltraneFormat::Text(const std::string& text) { return PSText::Escaped(text); }

std::string VeltraneFormat::Quoted(const std::string& text) { return PSText::Quoted(text); }

std::string VeltraneFormat::Id(const KORBaseUnknown* object) {
  const KORPSObject* psObject = KORPSObject::Of(object);
  return psObject ? psObject->Id() : "?";
}

std::string VeltraneFormat::Name(const KORBaseUnknown* object) {
  const KORPSObject* psObject = KORPSObject::Of(object);
  return psObject ? psObject->Name() : "?";
}

std::string VeltraneFormat::MoreNotes(std::size_t count) {
  if (count <= kShownNotes) return std::string();
  const std::size_t more = count - kShownNotes;
  return "and " + std::to_string(more) + " more note" + (more == 1 ? "" : "s") +
         " (convert writes every one)";
}

std::vector<std::string> VeltraneFormat::ShownNotes(const std::vector<std::string>& notes) {
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < notes.size() && i < kShownNotes; ++i) shown.push_back(notes[i]);
  // MoreNotes takes the full count, not the excess: 12 notes give ten lines and then "and 2 more
  // notes".
  if (notes.size() > kShownNotes) shown.push_back(MoreNotes(notes.size()));
  return shown;
}

std::string VeltraneFormat::Label(const KORBaseUnknown* object) {
  // Null gets its own mark, distinct from the "?" of an object that is no session object.
  if (!object) return "-";
  return Text(Name(object)) + " (" + Text(Id(object)) + ")";
}
