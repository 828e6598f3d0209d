/*
 * Registers the creators of the navigation adapters, so that each of the four types answers
 * KORIPrdObject through a class of its own. It relies on the type declarations that
 * VltInstallExample makes first.
 */
#include "KORComponent.h"
#include "KORIPrdInstance.h"
#include "KORIPrdObject.h"
#include "VltInstall.h"
#include "VltProductInstanceDefaults.h"
#include "VltProductInstanceObject.h"
#include "VltProductObject.h"
#include "VltRepresentationInstanceObject.h"
#include "VltRepresentationObject.h"
#include "VltTypes.h"

void VltInstallNavigation() {
  KORExtensionDictionary::Install(VltTypes::kProduct, IID_KORIPrdObject,
                                  &KORCreateExtension<VltProductObject>);
  KORExtensionDictionary::Install(VltTypes::kProductInstance, IID_KORIPrdObject,
                                  &KORCreateExtension<VltProductInstanceObject>);
  // The product instance alone gets a second navigation interface; a separate class implements it,
  // so the two adapters can change independently.
  KORExtensionDictionary::Install(VltTypes::kProductInstance, IID_KORIPrdInstance,
                                  &KORCreateExtension<VltProductInstanceDefaults>);
  KORExtensionDictionary::Install(VltTypes::kRepresentation, IID_KORIPrdObject,
                                  &KORCreateExtension<VltRepresentationObject>);
  KORExtensionDictionary::Install(VltTypes::kRepresentationInstance, IID_KORIPrdObject,
                                  &KORCreateExtension<VltRepresentationInstanceObject>);
}
