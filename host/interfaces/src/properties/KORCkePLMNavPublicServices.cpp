#include "KORCkePLMNavPublicServices.h"

#include "KORHostBackEnd.h"
#include "KORHostFaultHook.h"

HRESULT KORCkePLMNavPublicServices::ListAttributesFromObject(
    KORCkePLMTypeAttrServices::FilteringCriteria criterion, const KORICkeObject_var& object,
    KORListValKORAttributeInfos& list, unsigned char ownTypeOnly) {
  HRESULT planned = KORHostFaults::Enter("KORCkePLMNavPublicServices::ListAttributesFromObject");
  if (FAILED(planned)) return planned;
  // Without a product structure behind the host, no object is one of it.
  KORHostBackEnd* backEnd = KORHostBackEnd::Installed();
  return backEnd ? backEnd->ListAttributesFromObject(criterion, object, list, ownTypeOnly)
                 : E_INVALIDARG;
}
