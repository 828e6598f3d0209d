// The install steps of the example module, one per area; VltInstallExample calls each.
#pragma once

// Types and the navigation extensions (KORIPrdObject, KORIPrdInstance).
void VltInstallNavigation();
// The knowledgeware extensions (KORIParmPublisher, KORILiteralsRoot).
void VltInstallKnowledgeware();
// Aggregation and placement: product children, products of an instance, product
// defaults and positions.
void VltInstallAggregation();
