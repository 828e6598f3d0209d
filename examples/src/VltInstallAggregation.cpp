/*
 * Registers a creator function for each pair of component type and interface, without building an
 * adapter itself. Children and product defaults go to both the product and its instance, whereas
 * the products and position adapters go to the instance alone. VltInstallExample declares the type
 * names used here before it calls this step.
 */
#include "KORComponent.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIPLMProducts.h"
#include "KORIPrdProductChildren.h"
#include "KORIProduct.h"
#include "VltInstall.h"
#include "VltProductChildren.h"
#include "VltProductDefaults.h"
#include "VltProductInstancePosition.h"
#include "VltProductInstanceProducts.h"
#include "VltTypes.h"

void VltInstallAggregation() {
  for (const char* type : {VltTypes::kProduct, VltTypes::kProductInstance}) {
    KORExtensionDictionary::Install(type, IID_KORIPrdProductChildren,
                                    &KORCreateExtension<VltProductChildren>);
    KORExtensionDictionary::Install(type, IID_KORIProduct, &KORCreateExtension<VltProductDefaults>);
  }
  // A product's own products are the host's; an instance's are its reference's.
  KORExtensionDictionary::Install(VltTypes::kProductInstance, IID_KORIPLMProducts,
                                  &KORCreateExtension<VltProductInstanceProducts>);
  KORExtensionDictionary::Install(VltTypes::kProductInstance, IID_KORIPLMNavEntityPosition,
                                  &KORCreateExtension<VltProductInstancePosition>);
}
