// KORPSValueObject: the host's KORIValue, a standalone object holding a copy of a
// value. KORGlobalFunctions::NewValue makes one as a host call; the host's own sources
// make them directly.
#pragma once

#include "KORIValue.h"
#include "KORPSValue.h"

class KOR_HOST_API KORPSValueObject : public KORIValue {
 public:
  explicit KORPSValueObject(KORPSValue value);
  ~KORPSValueObject() override;

  KORPSValue::Kind GetKind() const override;
  KORBoolean ValueAsBoolean() const override;
  long long ValueAsInteger() const override;
  double ValueAsReal() const override;
  KORUnicodeString ValueAsString() const override;

  // The session value that value (any implementation) stands for.
  static KORPSValue ToSessionValue(const KORIValue& value);

 private:
  KORPSValue _value;
};
