// KORIParmPublisher of a part's instance: the knowledgeware instance of an instance,
// which hands over the part it instantiates to a visit.
#pragma once

#include "KOREPrdKweInstanceAdaptorForInst.h"

class CnsPartInstanceKnowledgeware : public KOREPrdKweInstanceAdaptorForInst {};
