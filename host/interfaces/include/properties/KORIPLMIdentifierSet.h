// KORIPLMIdentifierSet: the identifier set of a PLM object, given as one string.
#pragma once

#include "KORInterface.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORIPLMIdentifierSet);

class KOR_HOST_API KORIPLMIdentifierSet : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMIdentifierSet)
  virtual HRESULT GetIdentifierSet(KORUnicodeString& identifierSet) = 0;
};

KOR_DECLARE_HANDLE(KORIPLMIdentifierSet);
