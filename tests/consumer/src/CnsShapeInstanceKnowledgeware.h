// KORIParmPublisher of a shape's instance: the knowledgeware instance of a
// representation instance, which hands over the shape it instantiates to a visit.
#pragma once

#include "KOREPrdKweInstanceAdaptorForRepInst.h"

class CnsShapeInstanceKnowledgeware : public KOREPrdKweInstanceAdaptorForRepInst {};
