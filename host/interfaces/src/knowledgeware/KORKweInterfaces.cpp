// Identifiers and meta-classes of the knowledgeware interfaces.
#include "KORICollectProviders.h"
#include "KORIInstance.h"
#include "KORILiteralsRoot.h"
#include "KORIParmProvider.h"
#include "KORIParmPublisher.h"
#include "KORIPsiModelAttributes.h"
#include "KORIType.h"
#include "KORITypeDictionary.h"
#include "KORIValue.h"
#include "KORIVisitor.h"
#include "KORInterfaceImpl.h"

// Each interface here derives directly from KORBaseUnknown, and the last argument runs from 400 to
// 409 without a repeat.
KOR_IMPLEMENT_INTERFACE(KORIValue, KORBaseUnknown, 400);
KOR_IMPLEMENT_INTERFACE(KORIType, KORBaseUnknown, 401);
KOR_IMPLEMENT_INTERFACE(KORITypeDictionary, KORBaseUnknown, 402);
KOR_IMPLEMENT_INTERFACE(KORIVisitor, KORBaseUnknown, 403);
KOR_IMPLEMENT_INTERFACE(KORIParmPublisher, KORBaseUnknown, 404);
KOR_IMPLEMENT_INTERFACE(KORIInstance, KORBaseUnknown, 405);
KOR_IMPLEMENT_INTERFACE(KORIPsiModelAttributes, KORBaseUnknown, 406);
KOR_IMPLEMENT_INTERFACE(KORIParmProvider, KORBaseUnknown, 407);
KOR_IMPLEMENT_INTERFACE(KORICollectProviders, KORBaseUnknown, 408);
KOR_IMPLEMENT_INTERFACE(KORILiteralsRoot, KORBaseUnknown, 409);

// KORModelProviderCollector passes KORProductModelProviders to the back end to say which providers
// it wants. A const at namespace scope has internal linkage unless an earlier declaration says
// extern, so other sources can link to these two only through such a declaration.
const char* const KORProductModelProviders = "KORProductModelProviders";
const char* const KORRepModelProviders = "KORRepModelProviders";
