// KORIObjectToContainer: the container in which an object lives. The host's own
// implementation, on every object of a session: an instance and a representation
// instance live in their father reference; a reference and a representation
// reference live in no container of the session (the session holds them directly), so
// their answer is empty.
#pragma once

#include "KORInterface.h"

KOR_DECLARE_IID(KORIObjectToContainer);

class KOR_HOST_API KORIObjectToContainer : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIObjectToContainer)
  // The container (one reference in the handle), or an empty handle.
  virtual KORBaseUnknown_var GetContainer() = 0;
};

KOR_DECLARE_HANDLE(KORIObjectToContainer);
