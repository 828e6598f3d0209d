// The names of the host's interfaces by their identifiers, for the test kit's messages.
#include <cstring>

#include "KORECCPObjectAdapter.h"
#include "KORICkeObject.h"
#include "KORICollectProviders.h"
#include "KORIInstance.h"
#include "KORILiteralsRoot.h"
#include "KORIMovable.h"
#include "KORIObjectToContainer.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORIPLMClientCoreSpecializedEntity.h"
#include "KORIPLMComponent.h"
#include "KORIPLMIdentifierSet.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIParmDictionary.h"
#include "KORIParmProvider.h"
#include "KORIParmPublisher.h"
#include "KORIPrdInstance.h"
#include "KORIPrdIterator.h"
#include "KORIPrdNavigator.h"
#include "KORIPrdObject.h"
#include "KORIPrdProductChildren.h"
#include "KORIProduct.h"
#include "KORIPsiModelAttributes.h"
#include "KORIPsiPLMProperties.h"
#include "KORIPsiPLMPropertiesForApplication.h"
#include "KORIType.h"
#include "KORITypeDictionary.h"
#include "KORIValue.h"
#include "KORIVisitor.h"
#include "KORTestKit.h"
#include "PLMIIterator.h"

namespace KORTestKit {

namespace {

struct Named {
  const IID* iid;
  const char* name;
};

template <class Interface>
Named Entry() {
  return {&Interface::ClassId(), Interface::InterfaceName()};
}

}  // namespace

const char* InterfaceName(const IID& iid) {
  static const Named kInterfaces[] = {
      {&IID_KORBaseUnknown, "KORBaseUnknown"},
      Entry<KORECCPObjectAdapter>(),
      Entry<KORICkeObject>(),
      Entry<KORICollectProviders>(),
      Entry<KORIInstance>(),
      Entry<KORILiteralsRoot>(),
      Entry<KORIMovable>(),
      Entry<KORIObjectToContainer>(),
      Entry<KORIPLMClientCoreEntity>(),
      Entry<KORIPLMClientCoreInstance>(),
      Entry<KORIPLMClientCoreRepInstance>(),
      Entry<KORIPLMClientCoreSpecializedEntity>(),
      Entry<KORIPLMComponent>(),
      Entry<KORIPLMIdentifierSet>(),
      Entry<KORIPLMNavEntityPosition>(),
      Entry<KORIPLMProducts>(),
      Entry<KORIPLMRepInstances>(),
      Entry<KORIParmDictionary>(),
      Entry<KORIParmProvider>(),
      Entry<KORIParmPublisher>(),
      Entry<KORIPrdInstance>(),
      Entry<KORIPrdIterator>(),
      Entry<KORIPrdNavigator>(),
      Entry<KORIPrdObject>(),
      Entry<KORIPrdProductChildren>(),
      Entry<KORIProduct>(),
      Entry<KORIPsiModelAttributes>(),
      Entry<KORIPsiPLMProperties>(),
      Entry<KORIPsiPLMPropertiesForApplication>(),
      Entry<KORIType>(),
      Entry<KORITypeDictionary>(),
      Entry<KORIValue>(),
      Entry<KORIVisitor>(),
      Entry<PLMIIterator>(),
  };
  for (const Named& entry : kInterfaces)
    if (std::memcmp(entry.iid, &iid, sizeof iid) == 0) return entry.name;
  return nullptr;
}

}  // namespace KORTestKit
