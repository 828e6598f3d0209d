// The session's KORIInstance extension, on the four base types: the attributes of the
// session object (see KORIInstance.h), with the views that KORPSTypes gives.
#pragma once

#include "KORIInstance.h"

class KORPSInstance : public KORIInstance {
 public:
  KORIInstance* GetInstanceForType(const KORIType_var& type) override;
  KORIValue* GetAttributeValue(const KORUnicodeString& name) override;
  HRESULT SetAttributeValue(const KORUnicodeString& name, const KORIValue_var& value) override;
};
