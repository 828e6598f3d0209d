// KORIParmPublisher of a VltRepresentationInstance: the representation instance's knowledgeware
// adaptor as it stands.
#pragma once

#include "KOREPrdKweInstanceAdaptorForRepInst.h"

class VltRepresentationInstanceKnowledgeware : public KOREPrdKweInstanceAdaptorForRepInst {
 public:
  VltRepresentationInstanceKnowledgeware();
  ~VltRepresentationInstanceKnowledgeware() override;
};
