// KORIParmPublisher of a VltProductInstance: the instance's knowledgeware adaptor as it stands.
#pragma once

#include "KOREPrdKweInstanceAdaptorForInst.h"

class VltProductInstanceKnowledgeware : public KOREPrdKweInstanceAdaptorForInst {
 public:
  VltProductInstanceKnowledgeware();
  ~VltProductInstanceKnowledgeware() override;
};
