// KORIPsiPLMPropertiesForApplication: the application-level writers of the three
// attributes "V_nature", "V_discipline" and "V_usage" of a PLM object. The host's own
// implementation, on every object of a session, stores the value in the session's
// attribute store whether or not the knowledgeware instance would take the write.
// Values are lent.
#pragma once

#include "KORIValue.h"
#include "KORInterface.h"

KOR_DECLARE_IID(KORIPsiPLMPropertiesForApplication);

class KOR_HOST_API KORIPsiPLMPropertiesForApplication : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPsiPLMPropertiesForApplication)
  // Each: E_INVALIDARG for a null value, S_OK once stored.
  virtual HRESULT SetApplicationNatureValue(const KORIValue* value) = 0;
  virtual HRESULT SetApplicationDisciplineValue(const KORIValue* value) = 0;
  virtual HRESULT SetApplicationUsageValue(const KORIValue* value) = 0;
};

KOR_DECLARE_HANDLE(KORIPsiPLMPropertiesForApplication);
