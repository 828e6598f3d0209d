// The session's KORIMovable extension, on instances: the placement that the instance
// was created with, and its composition up the father chain (see KORIMovable.h for
// how the chain is chosen).
#pragma once

#include "KORIMovable.h"

class KORPSMovable : public KORIMovable {
 public:
  KORMathTransformation GetRelativePosition(KORBaseUnknown_var* frame, int* status,
                                            KORBoolean local) override;
  HRESULT GetAbsolutePosition(KORMathTransformation& position) override;
};
