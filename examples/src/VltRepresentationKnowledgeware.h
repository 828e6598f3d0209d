// KORIParmPublisher of a VltRepresentation: the representation reference's knowledgeware adaptor as
// it stands.
#pragma once

#include "KOREPrdKweInstanceAdaptorForRepRef.h"

class VltRepresentationKnowledgeware : public KOREPrdKweInstanceAdaptorForRepRef {
 public:
  VltRepresentationKnowledgeware();
  ~VltRepresentationKnowledgeware() override;
};
