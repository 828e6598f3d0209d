// Identifiers and meta-classes of the interfaces of the product-structure services.
#include "KORIPLMClientCoreEntity.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORIPLMClientCoreSpecializedEntity.h"
#include "KORIPrdInstance.h"
#include "KORIPrdNavigator.h"
#include "KORInterfaceImpl.h"

// Runs KOR_IMPLEMENT_INTERFACE once for each product-structure interface, with KORBaseUnknown as
// the second argument and a number from 100 to 105 as the third. No number repeats in this list or
// in those starting at 1, 300 and 500.
KOR_IMPLEMENT_INTERFACE(KORIPLMClientCoreEntity, KORBaseUnknown, 100);
KOR_IMPLEMENT_INTERFACE(KORIPLMClientCoreSpecializedEntity, KORBaseUnknown, 101);
KOR_IMPLEMENT_INTERFACE(KORIPLMClientCoreInstance, KORBaseUnknown, 102);
KOR_IMPLEMENT_INTERFACE(KORIPLMClientCoreRepInstance, KORBaseUnknown, 103);
KOR_IMPLEMENT_INTERFACE(KORIPrdNavigator, KORBaseUnknown, 104);
KOR_IMPLEMENT_INTERFACE(KORIPrdInstance, KORBaseUnknown, 105);
