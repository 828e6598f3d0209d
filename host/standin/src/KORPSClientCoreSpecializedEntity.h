// The session's KORIPLMClientCoreSpecializedEntity extension: a component is an entity
// of every type of its type chain.
#pragma once

#include "KORIPLMClientCoreSpecializedEntity.h"

class KORPSClientCoreSpecializedEntity : public KORIPLMClientCoreSpecializedEntity {
 public:
  // The component's client-core entity when type is the component's type or one of
  // its ancestors; S_OK with entity left null otherwise.
  HRESULT FindBaseEntity(const KORUnicodeString& type, KORIPLMClientCoreEntity*& entity) override;
};
