// KORIPLMClientCoreSpecializedEntity: the way from a PLM component to its client-core
// entity of a named base type.
#pragma once

#include "KORIPLMClientCoreEntity.h"
#include "KORInterface.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORIPLMClientCoreSpecializedEntity);

class KOR_HOST_API KORIPLMClientCoreSpecializedEntity : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMClientCoreSpecializedEntity)
  // The component's entity as the base type named type (one reference for the caller).
  // S_OK with entity left null when the component is not of that type; E_INVALIDARG
  // when entity is not null on entry.
  virtual HRESULT FindBaseEntity(const KORUnicodeString& type,
                                 KORIPLMClientCoreEntity*& entity) = 0;
};

KOR_DECLARE_HANDLE(KORIPLMClientCoreSpecializedEntity);
