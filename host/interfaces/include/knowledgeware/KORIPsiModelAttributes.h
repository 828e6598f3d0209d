// KORIPsiModelAttributes: the modeler's own attributes of an object, written without
// the knowledgeware layer's checks. The host's implementation writes the session's
// attribute store.
#pragma once

#include "KORInterface.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORIPsiModelAttributes);

class KOR_HOST_API KORIPsiModelAttributes : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPsiModelAttributes)
  virtual HRESULT SetBooleanAttribute(const KORString& name, unsigned char value) = 0;
  // E_FAIL when the attribute is missing or not a boolean; value is then unchanged.
  virtual HRESULT GetBooleanAttribute(const KORString& name, unsigned char& value) = 0;
};

KOR_DECLARE_HANDLE(KORIPsiModelAttributes);
