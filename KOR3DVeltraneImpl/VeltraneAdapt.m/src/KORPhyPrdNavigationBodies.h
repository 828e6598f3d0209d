// Bodies that several product-structure adapters share, written once: the walk from
// the component to its father or reference through the PLM client core, the base
// entity of a named type, the query of the adapter itself, and the instance
// iterators of the product navigator. Private to the library.
#pragma once

#include "KORBaseUnknown_var.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORIPrdIterator.h"
#include "KORListVal.h"
#include "KORUnicodeString.h"

namespace KORPhyPrdNavigationBodies {

// Which link of the client-core instance the walk follows.
enum class Link { Father, Reference };

// The adapter's GetBaseTypeName, called through its virtual table.
typedef KORUnicodeString (*TypeNameOf)(const KORBaseUnknown& adapter);
// The adapter's GetBaseEntity.
typedef HRESULT (*BaseEntityOf)(KORBaseUnknown& adapter, const KORBaseUnknown_var& object,
                                KORIPLMClientCoreEntity*& entity);

// object's specialized entity asked for the base entity of the type typeName names.
// E_INVALIDARG when object is empty, entity is set or there is no specialized entity;
// otherwise the code of FindBaseEntity, whether or not it set entity.
HRESULT BaseEntity(const KORBaseUnknown& adapter, TypeNameOf typeName,
                   const KORBaseUnknown_var& object, KORIPLMClientCoreEntity*& entity);

// The father or reference of the adapter's component, queried for iid into out: the
// component, its base entity, the base entity as Core (KORIPLMClientCoreInstance or
// KORIPLMClientCoreRepInstance), the linked entity, its modeler object. E_INVALIDARG
// when out is set or any step before the last yields nothing; else the last step's code.
template <class Core>
HRESULT LinkedObject(KORBaseUnknown& adapter, BaseEntityOf baseEntity, Link link,
                     KORBaseUnknown*& out, const IID& iid);
extern template HRESULT LinkedObject<KORIPLMClientCoreInstance>(KORBaseUnknown&, BaseEntityOf, Link,
                                                                KORBaseUnknown*&, const IID&);
extern template HRESULT LinkedObject<KORIPLMClientCoreRepInstance>(KORBaseUnknown&, BaseEntityOf,
                                                                   Link, KORBaseUnknown*&,
                                                                   const IID&);

// The adapter's own QueryInterface(iid, out); out is passed as it is.
HRESULT QueryThis(KORBaseUnknown& adapter, KORBaseUnknown*& out, const IID& iid);

// The adapter's product navigator's iterator over all instances, or over those in
// contexts (lent, not changed). E_INVALIDARG when iterator is set (or contexts null),
// E_FAIL without navigator or iterator.
HRESULT AllInstances(KORBaseUnknown& adapter, KORIPrdIterator*& iterator, const IID& iid);
HRESULT AllInstancesInContexts(KORBaseUnknown& adapter, KORListValKORBaseUnknown_var* contexts,
                               KORIPrdIterator*& iterator, const IID& iid);

}  // namespace KORPhyPrdNavigationBodies
