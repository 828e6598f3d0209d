// Identifiers and meta-classes of the host's interfaces.
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORInterfaceImpl.h"
#include "PLMIIterator.h"

KOR_IMPLEMENT_INTERFACE(KORIPrdIterator, KORBaseUnknown, 1);
KOR_IMPLEMENT_INTERFACE(PLMIIterator, KORBaseUnknown, 2);
KOR_IMPLEMENT_INTERFACE(KORIPrdObject, KORBaseUnknown, 3);
