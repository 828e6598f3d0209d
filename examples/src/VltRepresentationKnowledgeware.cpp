/*
 * The out-of-line destructor anchors the class's vtable here under GCC and Clang.
 */
#include "VltRepresentationKnowledgeware.h"

VltRepresentationKnowledgeware::VltRepresentationKnowledgeware() = default;
VltRepresentationKnowledgeware::~VltRepresentationKnowledgeware() = default;
