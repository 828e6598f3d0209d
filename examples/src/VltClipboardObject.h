// KORECCPObjectAdapter of every type of the example: the container that the host's
// object-to-container names (the father reference of an instance; none for a
// reference).
#pragma once

#include "KORPhyCCPObjectAdapt.h"

class VltClipboardObject : public KORPhyCCPObjectAdapt {
 public:
  VltClipboardObject();
  ~VltClipboardObject() override;
};
