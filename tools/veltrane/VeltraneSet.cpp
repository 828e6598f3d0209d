// set: writes one attribute of one object, then saves the whole structure. The
// attribute must be one that the object holds or that its property sheet declares,
// unless asked to create it. The value takes the kind of the attribute's present value
// (or of its declared type), or the kind asked for, which may change a kind only when
// forced; a value that does not read as that kind is bad input, and nothing is written.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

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

KORPSValue Parse(const std::string& text, KORPSValue::Kind kind, const std::string& attribute) {
  const std::string wanted = VeltraneFormat::Quoted(attribute) + " takes ";
  switch (kind) {
    case KORPSValue::Boolean:
      if (text == "true") return KORPSValue::OfBoolean(true);
      if (text == "false") return KORPSValue::OfBoolean(false);
      Bad(wanted + "a boolean (true or false), not " + VeltraneFormat::Quoted(text));
    case KORPSValue::Integer: {
      char* end = nullptr;
      errno = 0;
      const long long value = std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || *end || errno == ERANGE)
        Bad(wanted + "an integer, not " + VeltraneFormat::Quoted(text));
      return KORPSValue::OfInteger(value);
    }
    case KORPSValue::Real: {
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      if (text.empty() || *end || !std::isfinite(value))
        Bad(wanted + "a real, not " + VeltraneFormat::Quoted(text));
      return KORPSValue::OfReal(value);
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
      VeltraneProperties::Write(object, attribute, Parse(value, wanted, attribute));
  if (FAILED(code))
    throw VeltraneError(VeltraneError::kFailure, VeltraneFormat::Quoted(id) + ": writing " +
                                                     VeltraneFormat::Quoted(attribute) +
                                                     " answered " + VeltraneFormat::Code(code));
  VeltraneSave(workspace, output);
}
