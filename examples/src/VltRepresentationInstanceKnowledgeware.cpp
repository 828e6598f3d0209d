/*
 * Adds no state or overrides; publishing runs entirely in the inherited adaptor.
 */
#include "VltRepresentationInstanceKnowledgeware.h"

VltRepresentationInstanceKnowledgeware::VltRepresentationInstanceKnowledgeware() = default;
VltRepresentationInstanceKnowledgeware::~VltRepresentationInstanceKnowledgeware() = default;
