#include "KORPSClientCoreSpecializedEntity.h"

#include "KORComponent.h"
#include "KORComponentQuery.h"
#include "KORHostFaultHook.h"
#include "KORHostFaultNotes.h"
#include "KORPSLinks.h"

HRESULT KORPSClientCoreSpecializedEntity::FindBaseEntity(const KORUnicodeString& type,
                                                         KORIPLMClientCoreEntity*& entity) {
  HRESULT planned = KORHostFaults::Enter("KORIPLMClientCoreSpecializedEntity::FindBaseEntity");
  if (FAILED(planned)) return planned;
  if (entity) return E_INVALIDARG;
  const KORComponent* component = KORComponentOf(this);
  if (!component) return E_FAIL;
  if (type.IsNull() || !KORComponentIsKindOf(component, type.ConvertToChar(),
                                             static_cast<std::size_t>(type.GetLengthInChar()))) {
    KORHostFaults::NoteMissedBaseType(type.IsNull() ? "" : type.ConvertToChar());
    return S_OK;
  }
  KORBaseUnknown* found = nullptr;
  HRESULT hr = KORPSLinks::Query(component, IID_KORIPLMClientCoreEntity, found);
  entity = static_cast<KORIPLMClientCoreEntity*>(found);
  return hr;
}
