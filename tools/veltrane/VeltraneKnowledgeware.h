// VeltraneKnowledgeware: what the knowledgeware layer sees of an object, through the
// adaptors that the example module installs: its owner (GetOwner of its knowledgeware
// instance), the children a knowledgeware visitor is handed (RetrieveDirectChildren),
// and the root of its literals (KORILiteralsRoot::GetRoot). Objects come back in
// handles holding one reference each. Stateless.
#pragma once

#include "VeltraneNavigator.h"

class VeltraneKnowledgeware {
 public:
  // E_NOINTERFACE without a knowledgeware instance; E_FAIL when it names no owner.
  static VeltraneAnswer Owner(KORBaseUnknown* object);
  static HRESULT DirectChildren(KORBaseUnknown* object, VeltraneNavigator::Objects& children);
  // E_NOINTERFACE without KORILiteralsRoot; E_FAIL when it gives no root.
  static VeltraneAnswer LiteralsRoot(KORBaseUnknown* object);
};
