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

// Runs KOR_IMPLEMENT_INTERFACE once for each knowledgeware interface, with KORBaseUnknown as the
// second argument and a number from 300 to 309 as the third. It also defines the two names that
// tell product model providers from representation model providers.
KOR_IMPLEMENT_INTERFACE(KORIValue, KORBaseUnknown, 300);
KOR_IMPLEMENT_INTERFACE(KORIType, KORBaseUnknown, 301);
KOR_IMPLEMENT_INTERFACE(KORITypeDictionary, KORBaseUnknown, 302);
KOR_IMPLEMENT_INTERFACE(KORIVisitor, KORBaseUnknown, 303);
KOR_IMPLEMENT_INTERFACE(KORIParmPublisher, KORBaseUnknown, 304);
KOR_IMPLEMENT_INTERFACE(KORIInstance, KORBaseUnknown, 305);
KOR_IMPLEMENT_INTERFACE(KORIPsiModelAttributes, KORBaseUnknown, 306);
KOR_IMPLEMENT_INTERFACE(KORIParmProvider, KORBaseUnknown, 307);
KOR_IMPLEMENT_INTERFACE(KORICollectProviders, KORBaseUnknown, 308);
KOR_IMPLEMENT_INTERFACE(KORILiteralsRoot, KORBaseUnknown, 309);

// Constants at namespace scope have internal linkage by default, so other sources can link to
// these only while an included header declares them extern.
const char* const KORProductModelProviders = "KORProductModelProviders";
const char* const KORRepModelProviders = "KORRepModelProviders";
