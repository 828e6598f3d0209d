/*
 * Defaults construction and destruction out of line; parameter publishing is inherited.
 */
#include "VltProductKnowledgeware.h"

VltProductKnowledgeware::VltProductKnowledgeware() = default;
VltProductKnowledgeware::~VltProductKnowledgeware() = default;
