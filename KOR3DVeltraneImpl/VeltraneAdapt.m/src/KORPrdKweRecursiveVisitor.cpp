/*
 * Passes the visitor to the host's recursive visitor, limited to kDepth levels.
 */
#include "KORPrdKweRecursiveVisitor.h"

KORPrdKweRecursiveVisitor::KORPrdKweRecursiveVisitor(KORIVisitor* visitor)
    : KORStdRecursiveVisitor(visitor, kDepth) {}

KORPrdKweRecursiveVisitor::~KORPrdKweRecursiveVisitor() = default;
