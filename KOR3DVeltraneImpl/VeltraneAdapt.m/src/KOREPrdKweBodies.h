// Bodies that the knowledgeware adaptors share, written once: the frame of
// VisitChildren, the visit of the object's reference, and the owner. Private to the
// library.
#pragma once

#include "KORIInstance.h"
#include "KORIParmPublisher.h"
#include "KORIVisitor.h"

namespace KOREPrdKweBodies {

// The part of VisitChildren that comes before a class's direct walk. Returns true when
// it has dealt with the call: a null visitor (nothing to do), or recursive non-zero,
// where it runs adaptor's own VisitChildren, through the virtual table, with a
// recursive wrapper of visitor and 0. False: the caller runs its direct walk.
bool HandledBeforeDirectWalk(KORIParmPublisher& adaptor, KORIVisitor* visitor, int recursive);

// Hands visitor the reference of the adaptor's object (KORIPrdObject::GetReferenceObject)
// queried for iid, once, ignoring Visit's answer. Nothing when the object is no
// KORIPrdObject, has no reference, or (notForReferences) is itself a reference.
void VisitReference(KORBaseUnknown& adaptor, KORIVisitor* visitor, const IID& iid,
                    bool notForReferences);

// The father product of the adaptor's component as KORIInstance (one reference for the
// caller), or null.
KORIInstance* Owner(const KORBaseUnknown& adaptor);

}  // namespace KOREPrdKweBodies
