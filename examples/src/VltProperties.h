// KORIPsiPLMProperties of the example's products and product instances: the
// adaptor's defaults over the attribute schema that VltInstallProperties declares.
#pragma once

#include "KOREPsiPLMPropertiesPsiAdaptor2.h"

class VltProperties : public KOREPsiPLMPropertiesPsiAdaptor2 {
 public:
  VltProperties();
  ~VltProperties() override;
};
