#include <mutex>

#include "KORComponent.h"
#include "KORPSSession.h"
#include "VeltraneExample.h"
#include "VltInstall.h"
#include "VltTypes.h"

void VltInstallExample() {
  static std::once_flag once;
  std::call_once(once, [] {
    KORPSSession::DeclareBaseTypes();
    KORExtensionDictionary::DeclareType(VltTypes::kProduct,
                                        KORPSSession::BaseTypeOf(KORPSKind::Reference));
    KORExtensionDictionary::DeclareType(VltTypes::kProductInstance,
                                        KORPSSession::BaseTypeOf(KORPSKind::Instance));
    KORExtensionDictionary::DeclareType(VltTypes::kRepresentation,
                                        KORPSSession::BaseTypeOf(KORPSKind::RepReference));
    KORExtensionDictionary::DeclareType(VltTypes::kRepresentationInstance,
                                        KORPSSession::BaseTypeOf(KORPSKind::RepInstance));
    VltInstallNavigation();
    VltInstallKnowledgeware();
    VltInstallAggregation();
    VltInstallProperties();
  });
}
