// Identifiers and meta-classes of the property, identity and clipboard interfaces.
#include "KORECCPObjectAdapter.h"
#include "KORICkeObject.h"
#include "KORIObjectToContainer.h"
#include "KORIPLMComponent.h"
#include "KORIPLMIdentifierSet.h"
#include "KORIParmDictionary.h"
#include "KORIPsiPLMProperties.h"
#include "KORIPsiPLMPropertiesForApplication.h"
#include "KORInterfaceImpl.h"

// Runs KOR_IMPLEMENT_INTERFACE once for each property, identity and clipboard interface, with
// KORBaseUnknown as the second argument and a number from 500 to 507 as the third. The numbers are
// consecutive and none repeats, so the next free one in this list is 508.
KOR_IMPLEMENT_INTERFACE(KORIPsiPLMProperties, KORBaseUnknown, 500);
KOR_IMPLEMENT_INTERFACE(KORIPsiPLMPropertiesForApplication, KORBaseUnknown, 501);
KOR_IMPLEMENT_INTERFACE(KORIParmDictionary, KORBaseUnknown, 502);
KOR_IMPLEMENT_INTERFACE(KORIPLMComponent, KORBaseUnknown, 503);
KOR_IMPLEMENT_INTERFACE(KORICkeObject, KORBaseUnknown, 504);
KOR_IMPLEMENT_INTERFACE(KORIPLMIdentifierSet, KORBaseUnknown, 505);
KOR_IMPLEMENT_INTERFACE(KORECCPObjectAdapter, KORBaseUnknown, 506);
KOR_IMPLEMENT_INTERFACE(KORIObjectToContainer, KORBaseUnknown, 507);
