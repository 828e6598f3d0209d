// KORIParmDictionary: the knowledgeware parameter dictionary, which knows the types of
// parameter values. The host's one dictionary comes from
// KORCkeGlobalFunctions::GetParmDictionary().
#pragma once

#include "KORIType.h"
#include "KORInterface.h"

KOR_DECLARE_IID(KORIParmDictionary);

class KOR_HOST_API KORIParmDictionary : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIParmDictionary)
  // The type whose parameters the property layer shows as flags (check boxes): the
  // host's "Boolean" of package "Standard". One reference in the handle.
  virtual KORIType_var GetFlaggedType() = 0;
};

KOR_DECLARE_HANDLE(KORIParmDictionary);
