// KORIParmPublisher of a shape: the knowledgeware instance of a representation
// reference.
#pragma once

#include "KOREPrdKweInstanceAdaptorForRepRef.h"

class CnsShapeKnowledgeware : public KOREPrdKweInstanceAdaptorForRepRef {};
