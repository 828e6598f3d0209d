#include "KOREPrdKweBodies.h"

#include "KORIPrdObject.h"
#include "KORPrdKweRecursiveVisitor.h"

bool KOREPrdKweBodies::HandledBeforeDirectWalk(KORIParmPublisher& adaptor, KORIVisitor* visitor,
                                               int recursive) {
  if (!visitor) return true;
  if (!recursive) return false;
  // The direct walk of the adaptor's class (or of a class derived from it) hands the
  // wrapper each child; the wrapper carries the walk on below it.
  KORIVisitor_var wrapper(KORAttach, new KORPrdKweRecursiveVisitor(visitor));
  adaptor.VisitChildren(wrapper, 0);
  return true;
}

void KOREPrdKweBodies::VisitReference(KORBaseUnknown& adaptor, KORIVisitor* visitor, const IID& iid,
                                      bool notForReferences) {
  KORIPrdObject_var object(&adaptor);
  if (!object) return;
  if (notForReferences && object->IsReference()) return;
  KORHeldRef<KORBaseUnknown> reference;
  if (SUCCEEDED(object->GetReferenceObject(reference.Out(), iid)) && !!reference)
    visitor->Visit(reference.Get());
}

KORIInstance* KOREPrdKweBodies::Owner(const KORBaseUnknown& adaptor) {
  KORIPrdObject_var object(adaptor.GetImpl(0));
  KORHeldRef<KORBaseUnknown> father;
  if (!!object) object->GetFatherProduct(father.Out(), IID_KORIInstance);
  return static_cast<KORIInstance*>(father.Detach());
}
