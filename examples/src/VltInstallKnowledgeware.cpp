/*
 * Registers the creators of the knowledgeware adapters for the module's four types. Each type has
 * a parameter publisher class of its own, while a single literals root class serves them all. The
 * types must already be declared, which VltInstallExample does before this step.
 */
#include "KORComponent.h"
#include "KORILiteralsRoot.h"
#include "KORIParmPublisher.h"
#include "VltInstall.h"
#include "VltLiteralsRoot.h"
#include "VltProductInstanceKnowledgeware.h"
#include "VltProductKnowledgeware.h"
#include "VltRepresentationInstanceKnowledgeware.h"
#include "VltRepresentationKnowledgeware.h"
#include "VltTypes.h"

void VltInstallKnowledgeware() {
  KORExtensionDictionary::Install(VltTypes::kProduct, IID_KORIParmPublisher,
                                  &KORCreateExtension<VltProductKnowledgeware>);
  KORExtensionDictionary::Install(VltTypes::kProductInstance, IID_KORIParmPublisher,
                                  &KORCreateExtension<VltProductInstanceKnowledgeware>);
  KORExtensionDictionary::Install(VltTypes::kRepresentation, IID_KORIParmPublisher,
                                  &KORCreateExtension<VltRepresentationKnowledgeware>);
  KORExtensionDictionary::Install(VltTypes::kRepresentationInstance, IID_KORIParmPublisher,
                                  &KORCreateExtension<VltRepresentationInstanceKnowledgeware>);
  // The creator is the same for each type, so a loop suffices; a further type would need an entry
  // here as well as its own publisher above.
  for (const char* type : {VltTypes::kProduct, VltTypes::kProductInstance,
                           VltTypes::kRepresentation, VltTypes::kRepresentationInstance})
    KORExtensionDictionary::Install(type, IID_KORILiteralsRoot,
                                    &KORCreateExtension<VltLiteralsRoot>);
}
