/*
 * Declares the attribute schema of the product and its instance, then registers the creators of
 * the property, identifier and clipboard adapters. Property sheets go to those two types, the
 * identifier set to the instance only, and the clipboard adapter to all four types.
 * Representations get no attributes here.
 */
#include "KORAttributeDictionary.h"
#include "KORComponent.h"
#include "KORECCPObjectAdapter.h"
#include "KORIPLMIdentifierSet.h"
#include "KORIPsiPLMProperties.h"
#include "VltClipboardObject.h"
#include "VltInstall.h"
#include "VltProductInstanceIdentifierSet.h"
#include "VltProperties.h"
#include "VltTypes.h"

void VltInstallProperties() {
  // The knowledgeware instance may not write "V_nature" and "V_usage" of the example's
  // objects: the property sheet sets them through the application-level properties.
  const KORAttributeDecl string = {"", "String", "Standard", false, true, false};
  // Works on a copy of the String template and overwrites its name and three flags, so one
  // declaration cannot leak into the next. For "V_supplier" the result is an optional, writable
  // String marked as an extension.
  auto declare = [&string](const char* type, const char* name, bool mandatory, bool writable,
                           bool extension) {
    KORAttributeDecl d = string;
    d.name = name;
    d.mandatory = mandatory;
    d.writable = writable;
    d.extension = extension;
    KORAttributeDictionary::Declare(type, d);
  };
  declare(VltTypes::kProduct, "V_description", false, true, false);
  declare(VltTypes::kProduct, "V_nature", false, false, false);
  declare(VltTypes::kProduct, "V_supplier", false, true, true);
  // The only attribute this helper declares mandatory; the identifier set installed below is built
  // on it.
  declare(VltTypes::kProductInstance, "PLM_ExternalID", true, true, false);
  declare(VltTypes::kProductInstance, "V_usage", false, false, false);
  // Declared directly because the helper makes String attributes only and this one is a Boolean.
  KORAttributeDictionary::Declare(VltTypes::kProductInstance,
                                  {"V_IsFixedInstance", "Boolean", "Standard", false, true, true});

  for (const char* type : {VltTypes::kProduct, VltTypes::kProductInstance})
    KORExtensionDictionary::Install(type, IID_KORIPsiPLMProperties,
                                    &KORCreateExtension<VltProperties>);
  KORExtensionDictionary::Install(VltTypes::kProductInstance, IID_KORIPLMIdentifierSet,
                                  &KORCreateExtension<VltProductInstanceIdentifierSet>);
  for (const char* type : {VltTypes::kProduct, VltTypes::kProductInstance,
                           VltTypes::kRepresentation, VltTypes::kRepresentationInstance})
    KORExtensionDictionary::Install(type, IID_KORECCPObjectAdapter,
                                    &KORCreateExtension<VltClipboardObject>);
}
