// KORIParmPublisher of a VltProduct: the reference's knowledgeware adaptor as it stands.
#pragma once

#include "KOREPrdKweInstanceAdaptorForRef.h"

class VltProductKnowledgeware : public KOREPrdKweInstanceAdaptorForRef {
 public:
  VltProductKnowledgeware();
  ~VltProductKnowledgeware() override;
};
