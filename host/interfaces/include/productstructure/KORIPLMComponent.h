// KORIPLMComponent: the PLM component behind an object of the product structure. The
// host answers it on every object of a session; it carries no operation of its own and
// serves as the starting point of the knowledgeware view of the component
// (KORICkeObject).
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORIPLMComponent);

class KOR_HOST_API KORIPLMComponent : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMComponent)
};

KOR_DECLARE_HANDLE(KORIPLMComponent);
