// KORIParmPublisher of a part: the knowledgeware instance of a reference, which lists
// its attributes and hands over its instances and shapes' instances to a visit.
#pragma once

#include "KOREPrdKweInstanceAdaptorForRef.h"

class CnsPartKnowledgeware : public KOREPrdKweInstanceAdaptorForRef {};
