/*
 * Hands a visitor the component's reference as KORIParmPublisher and answers the father product as
 * owner, both through the shared bodies.
 */
#include "KOREPrdKweInstanceAdaptorForRepInst.h"

#include "KOREPrdKweBodies.h"

namespace bodies = KOREPrdKweBodies;

KOREPrdKweInstanceAdaptorForRepInst::KOREPrdKweInstanceAdaptorForRepInst() = default;

KOREPrdKweInstanceAdaptorForRepInst::~KOREPrdKweInstanceAdaptorForRepInst() = default;

void KOREPrdKweInstanceAdaptorForRepInst::VisitChildren(KORIVisitor* visitor, int recursive) {
  if (bodies::HandledBeforeDirectWalk(*this, visitor, recursive)) return;
  // With false, the reference is visited even when the object is itself a reference.
  bodies::VisitReference(*this, visitor, IID_KORIParmPublisher, false);
}

KORIInstance* KOREPrdKweInstanceAdaptorForRepInst::GetOwner() const { return bodies::Owner(*this); }
