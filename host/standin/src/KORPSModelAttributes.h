// The session's KORIPsiModelAttributes extension, on the four base types: booleans of
// the session object's attribute store, written even where the knowledgeware instance
// would refuse (read-only attributes).
#pragma once

#include "KORIPsiModelAttributes.h"

class KORPSModelAttributes : public KORIPsiModelAttributes {
 public:
  HRESULT SetBooleanAttribute(const KORString& name, unsigned char value) override;
  HRESULT GetBooleanAttribute(const KORString& name, unsigned char& value) override;
};
