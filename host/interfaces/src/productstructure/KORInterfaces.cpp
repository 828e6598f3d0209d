// Identifiers and meta-classes of the host's interfaces.
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORInterfaceImpl.h"
#include "PLMIIterator.h"

// The number is added to the IID's first 32 bits, giving 0x4B4F5201 here, so it must be unique
// among the host's interfaces and stay unchanged.
KOR_IMPLEMENT_INTERFACE(KORIPrdIterator, KORBaseUnknown, 1);
KOR_IMPLEMENT_INTERFACE(PLMIIterator, KORBaseUnknown, 2);
KOR_IMPLEMENT_INTERFACE(KORIPrdObject, KORBaseUnknown, 3);
KOR_IMPLEMENT_INTERFACE(KORIPLMProducts, KORBaseUnknown, 200);
KOR_IMPLEMENT_INTERFACE(KORIPLMRepInstances, KORBaseUnknown, 201);
