// KORITypeDictionary: the host's dictionary of knowledgeware types. The host's one
// dictionary comes from KORGlobalFunctions::GetTypeDictionary(); it holds the types
// that the host declares.
#pragma once

#include "KORIType.h"
#include "KORInterface.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORITypeDictionary);

class KOR_HOST_API KORITypeDictionary : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORITypeDictionary)
  // The type called name in package into type (whatever type held is released). E_FAIL
  // and an empty handle when the dictionary has no such type.
  virtual HRESULT FindTypeByNames(const KORString& name, const KORString& package,
                                  KORIType_var& type) = 0;
};

KOR_DECLARE_HANDLE(KORITypeDictionary);
