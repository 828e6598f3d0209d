/*
 * Holds one session value and presents it as a boolean, integer, real or text, converting from the
 * stored kind on each call. The four ValueAs accessors pass the fault hook first and answer false,
 * zero or an empty string when it fails, as they do for a kind they do not know. ToSessionValue
 * goes the other way: it asks a KORIValue for its kind and then calls the matching accessor, so it
 * relies only on that interface.
 */
#include "KORPSValueObject.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "KORHostFaultHook.h"

namespace {

// A whole-string decimal reading of text into result; false when text is none.
bool ReadInteger(const std::string& text, long long& result) {
  // Without this test an empty text would pass as 0, because strtoll leaves end at the terminator.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Leading blanks and a sign are accepted, trailing characters are not: " 42" reads as 42, while
  // "42 " and "4.2" fail and leave result unchanged.
  if (errno != 0 || *end != '\0') return false;
  result = value;
  return true;
}

bool ReadReal(const std::string& text, double& result) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod takes exponents, so "1e3" reads as 1000 here although ReadInteger rejects it.
  if (*end != '\0') return false;
  result = value;
  return true;
}

// The shortest of the %.15g .. %.17g forms that reads back as value.
std::string RealText(double value) {
  // The longest %.17g form of a double, such as -1.7976931348623157e+308, takes 24 characters and
  // a terminator.
  char text[40];
  // 0.1 stops at 15 digits as "0.1"; the sum 0.1 + 0.2 needs all 17 and gives
  // "0.30000000000000004". NaN equals nothing, so it runs through the loop and keeps the last
  // form.
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

KORPSValueObject::KORPSValueObject(KORPSValue value) : _value(std::move(value)) {}

KORPSValueObject::~KORPSValueObject() = default;

KORPSValue::Kind KORPSValueObject::GetKind() const {
  // The hook's result is ignored: the stored kind is returned even when it reports a failure.
  KORHostFaults::Enter("KORIValue::GetKind");
  return _value.kind;
}

KORBoolean KORPSValueObject::ValueAsBoolean() const {
  if (FAILED(KORHostFaults::Enter("KORIValue::ValueAsBoolean"))) return FALSE;
  switch (_value.kind) {
    case KORPSValue::Boolean:
      return _value.boolean ? TRUE : FALSE;
    case KORPSValue::Integer:
      return _value.integer != 0 ? TRUE : FALSE;
    case KORPSValue::Real:
      return _value.real != 0.0 ? TRUE : FALSE;
    case KORPSValue::String:
      // The match is exact: "TRUE" and "2" are false, although the integer 2 is true.
      return _value.string == "true" || _value.string == "1" ? TRUE : FALSE;
  }
  return FALSE;
}

long long KORPSValueObject::ValueAsInteger() const {
  if (FAILED(KORHostFaults::Enter("KORIValue::ValueAsInteger"))) return 0;
  long long result = 0;
  switch (_value.kind) {
    case KORPSValue::Boolean:
      return _value.boolean ? 1 : 0;
    case KORPSValue::Integer:
      return _value.integer;
    case KORPSValue::Real:
      return static_cast<long long>(_value.real);
    case KORPSValue::String:
      // Text must be a whole integer: "12.5" gives 0, whereas the real 12.5 gives 12.
      return ReadInteger(_value.string.Text(), result) ? result : 0;
  }
  return 0;
}

double KORPSValueObject::ValueAsReal() const {
  if (FAILED(KORHostFaults::Enter("KORIValue::ValueAsReal"))) return 0.0;
  double result = 0.0;
  switch (_value.kind) {
    case KORPSValue::Boolean:
      return _value.boolean ? 1.0 : 0.0;
    case KORPSValue::Integer:
      return static_cast<double>(_value.integer);
    case KORPSValue::Real:
      return _value.real;
    case KORPSValue::String:
      return ReadReal(_value.string.Text(), result) ? result : 0.0;
  }
  return 0.0;
}

KORUnicodeString KORPSValueObject::ValueAsString() const {
  if (FAILED(KORHostFaults::Enter("KORIValue::ValueAsString"))) return KORUnicodeString();
  switch (_value.kind) {
    case KORPSValue::Boolean:
      return KORUnicodeString(_value.boolean ? "true" : "false");
    case KORPSValue::Integer:
      return KORUnicodeString(std::to_string(_value.integer));
    case KORPSValue::Real:
      return KORUnicodeString(RealText(_value.real));
    case KORPSValue::String:
      return KORUnicodeString(_value.string.CastToCharPtr(), _value.string.GetLengthInChar());
  }
  return KORUnicodeString();
}

KORPSValue KORPSValueObject::ToSessionValue(const KORIValue& value) {
  switch (value.GetKind()) {
    case KORPSValue::Boolean:
      return KORPSValue::OfBoolean(value.ValueAsBoolean() != FALSE);
    case KORPSValue::Integer:
      return KORPSValue::OfInteger(value.ValueAsInteger());
    case KORPSValue::Real:
      return KORPSValue::OfReal(value.ValueAsReal());
    case KORPSValue::String:
      // Text is read after the switch, so a kind outside these four is also taken as text.
      break;
  }
  return KORPSValue::OfString(value.ValueAsString().Text());
}
