// KORILiteralsRoot: the root under which an object's literals (parameters) are
// published, and the interface that a selection of them asks for.
#pragma once

#include "KORIParmPublisher.h"
#include "KORInterface.h"
#include "KORUnicodeString.h"

KOR_DECLARE_IID(KORILiteralsRoot);

class KOR_HOST_API KORILiteralsRoot : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORILiteralsRoot)
  // The root publisher (one reference in the handle), or an empty handle.
  virtual KORIParmPublisher_var GetRoot() = 0;
  // The name of the interface to select literals by; empty for any.
  virtual KORString InterfaceToSelect() = 0;
};

KOR_DECLARE_HANDLE(KORILiteralsRoot);
