// KORIInstance: an object seen by the knowledgeware layer as an instance with named
// attributes. The host's own implementation, on every object of a session, reads and
// writes the session's attribute store, so a value written here reads back through
// every other path to that store. Objects handed back carry one reference for the
// caller.
#pragma once

#include "KORIType.h"
#include "KORIValue.h"
#include "KORInterface.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORIInstance);

class KOR_HOST_API KORIInstance : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIInstance)
  // The instance's view for type, or null when it has none (or type is empty).
  virtual KORIInstance* GetInstanceForType(const KORIType_var& type) = 0;
  // The attribute's value, or null when the instance has no such attribute.
  virtual KORIValue* GetAttributeValue(const KORUnicodeString& name) = 0;
  // Sets the attribute. E_INVALIDARG for an empty value, E_FAIL when the attribute is
  // read-only.
  virtual HRESULT SetAttributeValue(const KORUnicodeString& name, const KORIValue_var& value) = 0;
};

KOR_DECLARE_HANDLE(KORIInstance);
