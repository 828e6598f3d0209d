// The install steps of the example module, one per area; VltInstallExample calls each.
#pragma once

// Types and the navigation extensions (KORIPrdObject, KORIPrdInstance).
void VltInstallNavigation();
// The knowledgeware extensions (KORIParmPublisher, KORILiteralsRoot).
void VltInstallKnowledgeware();
// Aggregation and placement: product children, products of an instance, product
// defaults and positions.
void VltInstallAggregation();
// Properties, identity and clipboard: the attribute schema of the types, the property
// sheets, the identifier set of instances and the cut-copy-paste container.
void VltInstallProperties();
