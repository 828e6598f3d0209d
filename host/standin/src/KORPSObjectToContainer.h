// The session's KORIObjectToContainer extension, on the four base types: the father
// reference of an instance or representation instance, nothing for the other kinds
// (see the interface).
#pragma once

#include "KORIObjectToContainer.h"

class KORPSObjectToContainer : public KORIObjectToContainer {
 public:
  KORBaseUnknown_var GetContainer() override;
};
