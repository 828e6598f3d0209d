/*
 * Answers product-navigation questions for a representation instance. The father and the reference
 * both come from the shared LinkedObject template, which gets this class's GetBaseEntity and a
 * Link value naming the relation to follow. Downward navigation is refused with E_NOTIMPL, and the
 * yes/no questions get a fixed FALSE.
 */
#include "KORPhyPrdObjectAdaptForRepInst.h"

#include "KORIPLMClientCoreRepInstance.h"
#include "KORPhyPrdNavigationBodies.h"

namespace bodies = KORPhyPrdNavigationBodies;

KORPhyPrdObjectAdaptForRepInst::KORPhyPrdObjectAdaptForRepInst() = default;

KORPhyPrdObjectAdaptForRepInst::~KORPhyPrdObjectAdaptForRepInst() = default;

HRESULT KORPhyPrdObjectAdaptForRepInst::GetBaseEntity(const KORBaseUnknown_var& object,
                                                      KORIPLMClientCoreEntity*& entity) {
  return bodies::BaseEntity(*this, object, entity);
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetFatherProduct(KORBaseUnknown*& father, const IID& iid) {
  return bodies::LinkedObject<KORIPLMClientCoreRepInstance>(
      *this, &KORPhyPrdObjectAdaptForRepInst::GetBaseEntity, bodies::Link::Father, father, iid);
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetRootFather(KORBaseUnknown*& root, const IID& iid) {
  // The direct father serves as the root, with no further climb: for a representation instance
  // under P, itself under A, the answer is P.
  return GetFatherProduct(root, iid);
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetReferenceObject(KORBaseUnknown*& reference,
                                                           const IID& iid) {
  return bodies::LinkedObject<KORIPLMClientCoreRepInstance>(
      *this, &KORPhyPrdObjectAdaptForRepInst::GetBaseEntity, bodies::Link::Reference, reference,
      iid);
}

KORBoolean KORPhyPrdObjectAdaptForRepInst::IsReference() { return FALSE; }

// The arguments are unnamed and the output pointer is never written, here and in the three
// instance listings below, so callers must test the code before using the pointer.
HRESULT KORPhyPrdObjectAdaptForRepInst::FindInstance(KORIPrdObject*, KORBaseUnknown*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetInstances(KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetAllInstances(KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetAllInstancesInContexts(KORListValKORBaseUnknown_var*,
                                                                  KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

KORBoolean KORPhyPrdObjectAdaptForRepInst::IsAnInstanceOf(KORIPrdObject*) { return FALSE; }

KORBoolean KORPhyPrdObjectAdaptForRepInst::IsRoot() { return FALSE; }
