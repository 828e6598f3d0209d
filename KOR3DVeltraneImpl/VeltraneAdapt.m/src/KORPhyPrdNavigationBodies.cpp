#include "KORPhyPrdNavigationBodies.h"

#include "KORIPLMClientCoreSpecializedEntity.h"
#include "KORIPrdNavigator.h"

namespace KORPhyPrdNavigationBodies {

HRESULT BaseEntity(const KORBaseUnknown& adapter, TypeNameOf typeName,
                   const KORBaseUnknown_var& object, KORIPLMClientCoreEntity*& entity) {
  if (KORBaseUnknown_var::equal_to(object, nullptr) || entity) return E_INVALIDARG;
  KORIPLMClientCoreSpecializedEntity_var specialized(object);
  if (!specialized) return E_INVALIDARG;
  const KORUnicodeString type = typeName(adapter);
  return specialized->FindBaseEntity(type, entity);
}

template <class Core>
HRESULT LinkedObject(KORBaseUnknown& adapter, BaseEntityOf baseEntity, Link link,
                     KORBaseUnknown*& out, const IID& iid) {
  if (out) return E_INVALIDARG;
  KORHeldRef<KORIPLMClientCoreEntity> base;
  {
    KORBaseUnknown_var implementation(adapter.GetImpl(0));
    // A pointer that came with a failure code does not count as found, but is released.
    if (FAILED(baseEntity(adapter, implementation, base.Out()))) base.Clear();
  }
  if (!base) return E_INVALIDARG;
  KORVar<Core> core(base.Get());
  if (!core) return E_INVALIDARG;
  KORHeldRef<KORIPLMClientCoreEntity> linked;
  const HRESULT found = link == Link::Father ? core->GetFatherEntity(linked.Out())
                                             : core->GetReferenceEntity(linked.Out());
  if (FAILED(found) || !linked) return E_INVALIDARG;
  // Locals go in reverse order: the linked entity, the client-core object, the base entity.
  return linked->QueryModelerObject(iid, out);
}

template HRESULT LinkedObject<KORIPLMClientCoreInstance>(KORBaseUnknown&, BaseEntityOf, Link,
                                                         KORBaseUnknown*&, const IID&);
template HRESULT LinkedObject<KORIPLMClientCoreRepInstance>(KORBaseUnknown&, BaseEntityOf, Link,
                                                            KORBaseUnknown*&, const IID&);

HRESULT QueryThis(KORBaseUnknown& adapter, KORBaseUnknown*& out, const IID& iid) {
  void* queried = out;
  const HRESULT hr = adapter.QueryInterface(iid, &queried);
  out = static_cast<KORBaseUnknown*>(queried);
  return hr;
}

HRESULT AllInstances(KORBaseUnknown& adapter, KORIPrdIterator*& iterator, const IID& iid) {
  if (iterator) return E_INVALIDARG;
  KORIPrdNavigator_var navigator(&adapter);
  if (!navigator) return E_FAIL;
  iterator = navigator->IterateAllInstances(iid);
  return iterator ? S_OK : E_FAIL;
}

HRESULT AllInstancesInContexts(KORBaseUnknown& adapter, KORListValKORBaseUnknown_var* contexts,
                               KORIPrdIterator*& iterator, const IID& iid) {
  if (!contexts || iterator) return E_INVALIDARG;
  KORIPrdNavigator_var navigator(&adapter);
  if (!navigator) return E_FAIL;
  iterator = navigator->IterateAllInstancesInContexts(iid, contexts, 1, nullptr);
  return iterator ? S_OK : E_FAIL;
}

}  // namespace KORPhyPrdNavigationBodies
