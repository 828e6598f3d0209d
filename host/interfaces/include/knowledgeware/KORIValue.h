// KORIValue: a knowledgeware value, of kind boolean, integer, real or string.
//
// Values are immutable; the host makes them with KORGlobalFunctions::NewValue. Each
// ValueAs... converts a value of another kind as its comment says. Not thread-safe.
#pragma once

#include "KORInterface.h"
#include "KORPSValue.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORIValue);

class KOR_HOST_API KORIValue : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIValue)
  virtual KORPSValue::Kind GetKind() const = 0;
  // TRUE for a true boolean, a non-zero number, and the strings "true" and "1".
  virtual KORBoolean ValueAsBoolean() const = 0;
  // A boolean as 0 or 1, a real truncated toward zero, a string read as a decimal
  // integer (0 when it is none).
  virtual long long ValueAsInteger() const = 0;
  // A boolean as 0 or 1, a string read as a decimal number (0 when it is none).
  virtual double ValueAsReal() const = 0;
  // "true" or "false", decimal digits, the shortest decimal form of a real that reads
  // back as the same real, or the string itself.
  virtual KORUnicodeString ValueAsString() const = 0;
};

KOR_DECLARE_HANDLE(KORIValue);
