#include "KORPhyPrdObjectAdaptForRepInst.h"

#include "KORIPLMClientCoreRepInstance.h"
#include "KORPhyPrdNavigationBodies.h"

namespace bodies = KORPhyPrdNavigationBodies;

KORPhyPrdObjectAdaptForRepInst::KORPhyPrdObjectAdaptForRepInst() = default;

KORPhyPrdObjectAdaptForRepInst::~KORPhyPrdObjectAdaptForRepInst() = default;

HRESULT KORPhyPrdObjectAdaptForRepInst::GetBaseEntity(const KORBaseUnknown_var& object,
                                                      KORIPLMClientCoreEntity*& entity) {
  return bodies::BaseEntity(
      *this,
      [](const KORBaseUnknown& self) {
        return static_cast<const KORPhyPrdObjectAdaptForRepInst&>(self).GetBaseTypeName();
      },
      object, entity);
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetFatherProduct(KORBaseUnknown*& father, const IID& iid) {
  return bodies::LinkedObject<KORIPLMClientCoreRepInstance>(
      *this,
      [](KORBaseUnknown& self, const KORBaseUnknown_var& object, KORIPLMClientCoreEntity*& entity) {
        return static_cast<KORPhyPrdObjectAdaptForRepInst&>(self).GetBaseEntity(object, entity);
      },
      bodies::Link::Father, father, iid);
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetRootFather(KORBaseUnknown*& root, const IID& iid) {
  return GetFatherProduct(root, iid);
}

HRESULT KORPhyPrdObjectAdaptForRepInst::GetReferenceObject(KORBaseUnknown*& reference,
                                                           const IID& iid) {
  return bodies::LinkedObject<KORIPLMClientCoreRepInstance>(
      *this,
      [](KORBaseUnknown& self, const KORBaseUnknown_var& object, KORIPLMClientCoreEntity*& entity) {
        return static_cast<KORPhyPrdObjectAdaptForRepInst&>(self).GetBaseEntity(object, entity);
      },
      bodies::Link::Reference, reference, iid);
}

KORBoolean KORPhyPrdObjectAdaptForRepInst::IsReference() { return FALSE; }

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
