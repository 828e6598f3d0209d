// KORICkeObject: a PLM component seen as an object of the knowledgeware dictionary,
// whose attributes the PLM dictionary service lists
// (KORCkePLMNavPublicServices::ListAttributesFromObject). The host answers it on
// every object of a session.
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORICkeObject);

class KOR_HOST_API KORICkeObject : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORICkeObject)
};

KOR_DECLARE_HANDLE(KORICkeObject);
