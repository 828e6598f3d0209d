// KORILiteralsRoot of every type of the module: the literals root adapter as it stands.
#pragma once

#include "KORPhyLiteralsRootAdapt.h"

class VltLiteralsRoot : public KORPhyLiteralsRootAdapt {
 public:
  VltLiteralsRoot();
  ~VltLiteralsRoot() override;
};
