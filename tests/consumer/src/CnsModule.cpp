// The module's frame and what its registration does: declare the module's types under
// the host's base types and install the derived adapters as their extensions.
#include "CnsPartInstanceObject.h"
#include "CnsPartObject.h"
#include "ConsumerParts.h"
#include "KORComponent.h"
#include "KORIPrdObject.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"

namespace {

void InstallConsumerParts() {
  KORExtensionDictionary::DeclareType(ConsumerParts::kPart, KORPLMCoreTypes::kReference);
  KORExtensionDictionary::DeclareType(ConsumerParts::kPartInstance, KORPLMCoreTypes::kInstance);
  KORExtensionDictionary::Install(ConsumerParts::kPart, IID_KORIPrdObject,
                                  &KORCreateExtension<CnsPartObject>);
  KORExtensionDictionary::Install(ConsumerParts::kPartInstance, IID_KORIPrdObject,
                                  &KORCreateExtension<CnsPartInstanceObject>);
}

}  // namespace

KOR_MODULE_FRAME(InstallConsumerParts);
