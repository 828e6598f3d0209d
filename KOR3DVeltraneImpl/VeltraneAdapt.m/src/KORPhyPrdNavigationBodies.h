// Bodies that several product-structure adapters share, written once: the walk from
// the component to its father or reference through the PLM client core, the base
// entity of a named type, the query of the adapter itself, and the instance
// iterators of the product navigator. Private to the library.
#pragma once

#include "KORBaseUnknown_var.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORIPLMClientCoreSpecializedEntity.h"
#include "KORIPrdIterator.h"
#include "KORListVal.h"
#include "KORUnicodeString.h"

namespace KORPhyPrdNavigationBodies {

// Which link of the client-core instance the walk follows.
enum class Link { Father, Reference };

// object's specialized entity asked for the base entity of the type that the adapter's
// GetBaseTypeName (called through its virtual table) names. E_INVALIDARG when object is
// empty, entity is set or there is no specialized entity; otherwise the code of
// FindBaseEntity, whether or not it set entity.
template <class Adapter>
HRESULT BaseEntity(const Adapter& adapter, const KORBaseUnknown_var& object,
                   KORIPLMClientCoreEntity*& entity) {
  if (KORBaseUnknown_var::equal_to(object, nullptr) || entity) return E_INVALIDARG;
  KORIPLMClientCoreSpecializedEntity_var specialized(object);
  if (!specialized) return E_INVALIDARG;
  const KORUnicodeString type = adapter.GetBaseTypeName();
  return specialized->FindBaseEntity(type, entity);
}

// The adapter's member that yields its component's base entity (GetBaseEntity).
template <class Adapter>
using BaseEntityOf = HRESULT (Adapter::*)(const KORBaseUnknown_var& object,
                                          KORIPLMClientCoreEntity*& entity);

// The father or reference of the adapter's component, queried for iid into out: the
// component, its base entity (the adapter's baseEntity), the base entity as Core
// (KORIPLMClientCoreInstance or KORIPLMClientCoreRepInstance), the linked entity, its
// modeler object. E_INVALIDARG when out is set or any step before the last yields
// nothing; else the last step's code.
template <class Core, class Adapter>
HRESULT LinkedObject(Adapter& adapter, BaseEntityOf<Adapter> baseEntity, Link link,
                     KORBaseUnknown*& out, const IID& iid) {
  if (out) return E_INVALIDARG;
  KORHeldRef<KORIPLMClientCoreEntity> base;
  {
    KORBaseUnknown_var implementation(adapter.GetImpl(0));
    // A pointer that came with a failure code does not count as found, but is released.
    if (FAILED((adapter.*baseEntity)(implementation, base.Out()))) base.Clear();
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

// The adapter's own QueryInterface(iid, out); out is passed as it is.
HRESULT QueryThis(KORBaseUnknown& adapter, KORBaseUnknown*& out, const IID& iid);

// The adapter's product navigator's iterator over all instances, or over those in
// contexts (lent, not changed). E_INVALIDARG when iterator is set (or contexts null),
// E_FAIL without navigator or iterator.
HRESULT AllInstances(KORBaseUnknown& adapter, KORIPrdIterator*& iterator, const IID& iid);
HRESULT AllInstancesInContexts(KORBaseUnknown& adapter, KORListValKORBaseUnknown_var* contexts,
                               KORIPrdIterator*& iterator, const IID& iid);

}  // namespace KORPhyPrdNavigationBodies
