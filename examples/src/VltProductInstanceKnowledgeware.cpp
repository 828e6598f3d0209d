/*
 * Defaults construction and destruction out of line; parameter publishing is inherited.
 */
#include "VltProductInstanceKnowledgeware.h"

VltProductInstanceKnowledgeware::VltProductInstanceKnowledgeware() = default;
VltProductInstanceKnowledgeware::~VltProductInstanceKnowledgeware() = default;
