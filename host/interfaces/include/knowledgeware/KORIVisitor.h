// KORIVisitor: what the knowledgeware layer hands the objects of a walk to. An object
// passed to Visit is lent for the call: a visitor that keeps it takes a reference.
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORIVisitor);

class KOR_HOST_API KORIVisitor : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIVisitor)
  // A failure asks the walker to stop; walkers may ignore it.
  virtual HRESULT Visit(KORBaseUnknown* object) = 0;
};

KOR_DECLARE_HANDLE(KORIVisitor);
