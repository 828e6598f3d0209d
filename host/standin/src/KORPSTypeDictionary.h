// KORPSTypeDictionary: the host's KORITypeDictionary over the types of KORPSTypes. One
// standalone object, made when the host is loaded and kept for the process.
#pragma once

#include "KORITypeDictionary.h"

class KORPSTypeDictionary : public KORITypeDictionary {
 public:
  KORPSTypeDictionary();
  ~KORPSTypeDictionary() override;

  HRESULT FindTypeByNames(const KORString& name, const KORString& package,
                          KORIType_var& type) override;

  // The process's dictionary, lent.
  static KORPSTypeDictionary* Instance();
};
