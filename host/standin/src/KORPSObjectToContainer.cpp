#include "KORPSObjectToContainer.h"

#include "KORHostFaultHook.h"
#include "KORPSObject.h"

KORBaseUnknown_var KORPSObjectToContainer::GetContainer() {
  if (FAILED(KORHostFaults::Enter("KORIObjectToContainer::GetContainer")))
    return KORBaseUnknown_var();
  const KORPSObject* self = KORPSObject::Of(this);
  // The handle adds the reference that the caller receives.
  return KORBaseUnknown_var(self ? self->Father() : nullptr);
}
