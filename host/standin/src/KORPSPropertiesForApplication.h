// The session's KORIPsiPLMPropertiesForApplication extension, on the four base types:
// stores "V_nature", "V_discipline" and "V_usage" in the session object's attributes,
// also where the knowledgeware instance refuses them (see the interface).
#pragma once

#include "KORIPsiPLMPropertiesForApplication.h"

class KORPSPropertiesForApplication : public KORIPsiPLMPropertiesForApplication {
 public:
  HRESULT SetApplicationNatureValue(const KORIValue* value) override;
  HRESULT SetApplicationDisciplineValue(const KORIValue* value) override;
  HRESULT SetApplicationUsageValue(const KORIValue* value) override;

 private:
  HRESULT Store(const char* operation, const char* attribute, const KORIValue* value);
};
