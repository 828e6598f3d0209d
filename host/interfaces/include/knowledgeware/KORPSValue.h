// KORPSValue: the value of one attribute of a product-structure object: a boolean, an
// integer, a real or a string. A plain value type; its string is a host string.
#pragma once

#include <string>

#include "KORUnicodeString.h"

struct KORPSValue {
  enum Kind { Boolean, Integer, Real, String };

  Kind kind = String;
  bool boolean = false;
  long long integer = 0;
  double real = 0.0;
  KORString string;

  static KORPSValue OfBoolean(bool value) {
    KORPSValue v;
    v.kind = Boolean;
    v.boolean = value;
    return v;
  }
  static KORPSValue OfInteger(long long value) {
    KORPSValue v;
    v.kind = Integer;
    v.integer = value;
    return v;
  }
  static KORPSValue OfReal(double value) {
    KORPSValue v;
    v.kind = Real;
    v.real = value;
    return v;
  }
  static KORPSValue OfString(const char* value) {
    KORPSValue v;
    v.kind = String;
    v.string = KORString(value);
    return v;
  }
  static KORPSValue OfString(const std::string& value) {
    KORPSValue v;
    v.kind = String;
    v.string = KORString(value);
    return v;
  }
};
