// Identifiers and meta-classes of the interfaces of product aggregation and placement.
#include "KORIMovable.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIPrdProductChildren.h"
#include "KORIProduct.h"
#include "KORInterfaceImpl.h"

KOR_IMPLEMENT_INTERFACE(KORIProduct, KORBaseUnknown, 300);
KOR_IMPLEMENT_INTERFACE(KORIPrdProductChildren, KORBaseUnknown, 301);
KOR_IMPLEMENT_INTERFACE(KORIPLMNavEntityPosition, KORBaseUnknown, 302);
KOR_IMPLEMENT_INTERFACE(KORIMovable, KORBaseUnknown, 303);
