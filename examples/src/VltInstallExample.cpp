/*
 * Declares the module's four types and then runs the install steps, all behind one process-wide
 * flag.
 */
#include <mutex>

#include "KORComponent.h"
#include "KORPLMCoreTypes.h"
#include "VeltraneExample.h"
#include "VltInstall.h"
#include "VltTypes.h"

void VltInstallExample() {
  static std::once_flag once;
  // Concurrent callers wait here until the first has finished. If a step throws, the flag stays
  // unset and the next call starts again from the first declaration.
  std::call_once(once, [] {
    // The declarations come first because the steps below register extensions and attributes under
    // these names.
    KORExtensionDictionary::DeclareType(VltTypes::kProduct, KORPLMCoreTypes::kReference);
    KORExtensionDictionary::DeclareType(VltTypes::kProductInstance, KORPLMCoreTypes::kInstance);
    KORExtensionDictionary::DeclareType(VltTypes::kRepresentation, KORPLMCoreTypes::kRepReference);
    KORExtensionDictionary::DeclareType(VltTypes::kRepresentationInstance,
                                        KORPLMCoreTypes::kRepInstance);
    VltInstallNavigation();
    VltInstallKnowledgeware();
    VltInstallAggregation();
    VltInstallProperties();
  });
}
