// KORIPLMIdentifierSet of a VltProductInstance: its "PLM_ExternalID".
#pragma once

#include "KOREPLMIdentifierSetPsiForInstAdaptor.h"

class VltProductInstanceIdentifierSet : public KOREPLMIdentifierSetPsiForInstAdaptor {
 public:
  VltProductInstanceIdentifierSet();
  ~VltProductInstanceIdentifierSet() override;
};
