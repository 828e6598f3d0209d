// set: writes one attribute of one object, then saves the whole structure. The
// attribute must be one that the object holds or that its property sheet declares,
// unless asked to create it. The value takes the kind of the attribute's present value
// (or of its declared type), or the kind asked for, which may change a kind only when
// forced; a value that does not read as that kind is bad input, and nothing is written.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneProperties.h"
#include "VeltranePropertySheet.h"
#include "VeltraneWorkspace.h"

namespace {

[[noreturn]] void Bad(const std::string& what) {
  throw VeltraneError(VeltraneError::kBadInput, what);
}

KORPSValue::Kind KindNamed(const std::string& name) {
  if (name == "boolean") return KORPSValue::Boolean;
  if (name == "integer") return KORPSValue::Integer;
  if (name == "real") return KORPSValue::Real;
  if (name == "string") return KORPSValue::String;
  Bad("unknown kind " + VeltraneFormat::Quoted(name) + " (boolean, integer, real or string)");
}

// A run of decimal digits at text[i], at least one; i moves past it.
bool Digits(const std::string& text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i > start;
}

// An optional '-' and digits, nothing around them.
bool IsInteger(const std::string& text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  return Digits(text, i) && i == text.size();
}

// A number as JSON writes it: an optional '-', an integer part without leading zeros,
// an optional fraction ('.' and digits) and an optional exponent ('e' or 'E', an
// optional sign, digits); no blanks, '+', hexadecimal, infinity or NaN. significant
// tells whether a digit of the integer part or the fraction is other than '0'.
bool IsJsonNumber(const std::string& text, bool& significant) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t start = i;
  if (!Digits(text, i) || (text[start] == '0' && i - start > 1)) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!Digits(text, i)) return false;
  }
  const std::size_t mantissa = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!Digits(text, i)) return false;
  }
  significant = text.find_first_of("123456789", start) < mantissa;
  return i == text.size();
}

// The value of text as kind, or bad input that names the object, the attribute and the
// value.
KORPSValue Parse(const std::string& text, KORPSValue::Kind kind, const std::string& id,
                 const std::string& attribute) {
  const std::string takes =
      VeltraneFormat::Quoted(id) + ": " + VeltraneFormat::Quoted(attribute) + " takes ";
  const std::string value = VeltraneFormat::Quoted(text);
  switch (kind) {
    case KORPSValue::Boolean:
      if (text == "true") return KORPSValue::OfBoolean(true);
      if (text == "false") return KORPSValue::OfBoolean(false);
      Bad(takes + "a boolean (true or false), not " + value);
    case KORPSValue::Integer: {
      if (!IsInteger(text)) Bad(takes + "an integer (digits after an optional '-'), not " + value);
      long long number = 0;  // 64 bits wherever the command builds
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (error != std::errc() || end != text.data() + text.size())
        Bad(takes + "an integer of 64 bits, not " + value + ", which is out of range (" +
            std::to_string(std::numeric_limits<long long>::min()) + " to " +
            std::to_string(std::numeric_limits<long long>::max()) + ")");
      return KORPSValue::OfInteger(number);
    }
    case KORPSValue::Real: {
      bool significant = false;
      if (!IsJsonNumber(text, significant))
        Bad(takes +
            "a real written as a JSON number (an optional '-', digits without leading "
            "zeros, an optional fraction and exponent: -12.5e3), not " +
            value);
      // The grammar leaves the conversion nothing to skip or to read otherwise, in any
      // locale whose decimal point is '.', which the command does not change.
      const double number = std::strtod(text.c_str(), nullptr);
      if (!std::isfinite(number))
        Bad(takes + "a finite real, not " + value +
            ", which is out of range (at most 1.7976931348623157e308 in magnitude)");
      if (number == 0 && significant)
        Bad(takes + "a real, not " + value +
            ", which is too near zero to hold (the least magnitude is about 4.9e-324) and would "
            "be 0");
      return KORPSValue::OfReal(number);
    }
    case KORPSValue::String:
      break;
  }
  return KORPSValue::OfString(text);
}

const char* KindName(KORPSValue::Kind kind) {
  switch (kind) {
    case KORPSValue::Boolean:
      return "boolean";
    case KORPSValue::Integer:
      return "integer";
    case KORPSValue::Real:
      return "real";
    case KORPSValue::String:
      break;
  }
  return "string";
}

// The kind of values of a knowledgeware type, by its name; string for any other type.
KORPSValue::Kind KindOfType(const std::string& type) {
  if (type == "Boolean") return KORPSValue::Boolean;
  if (type == "Integer") return KORPSValue::Integer;
  if (type == "Real") return KORPSValue::Real;
  return KORPSValue::String;
}

}  // namespace

void VeltraneSet(VeltraneWorkspace& workspace, const std::string& id, const std::string& attribute,
                 const std::string& value, const VeltraneSetOptions& options,
                 const std::string& output) {
  KORBaseUnknown* object = workspace.Find(id);
  if (attribute.empty()) Bad("the attribute name is empty");
  if (options.force && options.kind.empty()) Bad("--force goes with --kind");
  const std::optional<KORPSValue::Kind> asked =
      options.kind.empty() ? std::nullopt
                           : std::optional<KORPSValue::Kind>(KindNamed(options.kind));
  // What the attribute is now: a value the object holds, or a declaration of its sheet.
  std::optional<KORPSValue::Kind> present;
  const char* from = "";
  VeltraneProperties::Values values;
  (void)VeltraneProperties::Read(object, values);  // no values: none held
  for (const auto& [name, old] : values)
    if (name == attribute) {
      present = old.kind;
      from = "holds";
    }
  if (!present) {
    VeltranePropertySheet::Descriptions declared;
    (void)VeltranePropertySheet::Describe(object, 0, declared);  // no sheet: none declared
    for (const auto& description : declared)
      if (description.name == attribute) {
        present = KindOfType(description.type);
        from = "declares";
      }
  }
  if (!present && !options.create)
    Bad(VeltraneFormat::Quoted(id) + " has no attribute " + VeltraneFormat::Quoted(attribute) +
        " (its property sheet declares none of that name and it holds none); --create adds one");
  KORPSValue::Kind wanted = present.value_or(KORPSValue::String);
  if (asked) {
    if (present && *asked != *present && !options.force)
      Bad(VeltraneFormat::Quoted(id) + " " + from + " " + VeltraneFormat::Quoted(attribute) +
          " as " + (*present == KORPSValue::Integer ? "an " : "a ") + KindName(*present) +
          "; --kind " + options.kind + " changes its kind only with --force");
    wanted = *asked;
  }
  const HRESULT code =
      VeltraneProperties::Write(object, attribute, Parse(value, wanted, id, attribute));
  if (FAILED(code))
    throw VeltraneError::Refused(id, "writing " + VeltraneFormat::Quoted(attribute), code);
  VeltraneSave(workspace, output);
}
