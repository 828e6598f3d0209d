// KORIType: a knowledgeware type, named by its name and the package that holds it.
// The type dictionary holds one object per type, so two handles on the same type
// stand for the same object.
#pragma once

#include "KORInterface.h"
#include "KORListVal.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORIType);

class KOR_HOST_API KORIType : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIType)
  virtual KORUnicodeString Name() const = 0;
  virtual KORUnicodeString PackageName() const = 0;
};

KOR_DECLARE_HANDLE(KORIType);
typedef KORListVal<KORIType_var> KORListValKORIType_var;
