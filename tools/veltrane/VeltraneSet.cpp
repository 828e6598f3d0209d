// set: writes one attribute of one object, then saves the whole structure. The value
// takes the kind of the attribute's present value, or the kind asked for, or is a
// string; a value that does not read as that kind is bad input, and nothing is written.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "VeltraneCommands.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneProperties.h"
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
  Bad("unknown kind \"" + name + "\" (boolean, integer, real or string)");
}

KORPSValue Parse(const std::string& text, KORPSValue::Kind kind, const std::string& attribute) {
  const std::string wanted = "\"" + attribute + "\" takes ";
  switch (kind) {
    case KORPSValue::Boolean:
      if (text == "true") return KORPSValue::OfBoolean(true);
      if (text == "false") return KORPSValue::OfBoolean(false);
      Bad(wanted + "a boolean (true or false), not \"" + text + "\"");
    case KORPSValue::Integer: {
      char* end = nullptr;
      errno = 0;
      const long long value = std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || *end || errno == ERANGE) Bad(wanted + "an integer, not \"" + text + "\"");
      return KORPSValue::OfInteger(value);
    }
    case KORPSValue::Real: {
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      if (text.empty() || *end || !std::isfinite(value))
        Bad(wanted + "a real, not \"" + text + "\"");
      return KORPSValue::OfReal(value);
    }
    case KORPSValue::String:
      break;
  }
  return KORPSValue::OfString(text);
}

}  // namespace

void VeltraneSet(VeltraneWorkspace& workspace, const std::string& id, const std::string& attribute,
                 const std::string& value, const std::string& kind, const std::string& output) {
  KORBaseUnknown* object = workspace.Find(id);
  if (attribute.empty()) Bad("the attribute name is empty");
  KORPSValue::Kind wanted = KORPSValue::String;
  if (!kind.empty()) {
    wanted = KindNamed(kind);
  } else {
    VeltraneProperties::Values present;
    (void)VeltraneProperties::Read(object, present);  // no values: the value is a string
    for (const auto& [name, old] : present)
      if (name == attribute) wanted = old.kind;
  }
  const HRESULT code =
      VeltraneProperties::Write(object, attribute, Parse(value, wanted, attribute));
  if (FAILED(code))
    throw VeltraneError(VeltraneError::kFailure, "\"" + id + "\": writing \"" + attribute +
                                                     "\" answered " + VeltraneFormat::Code(code));
  VeltraneSave(workspace, output);
}
