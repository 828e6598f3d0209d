// KORIMovable: the placement that an instance holds, and the placement it has in the
// whole structure.
//
// The session installs it on instances. An instance's placement is expressed in its
// father reference. The absolute position composes the placements up the father
// chain: the instance's own, then that of the first instance (in creation order) of
// its father reference, then that of the first instance of that one's father, and so
// on up to a reference that nothing instantiates. When a reference is instantiated
// several times, only its first instance lies on the chain; the others give other
// occurrences, which this interface does not tell apart.
#pragma once

#include "KORBaseUnknown_var.h"
#include "KORInterface.h"
#include "KORMathTransformation.h"

KOR_DECLARE_IID(KORIMovable);

class KOR_HOST_API KORIMovable : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIMovable)
  // The placement in the father reference (local non-zero) or in the top reference of
  // the chain (local zero, the absolute position).
  // frame, when non-null, receives the reference the placement is expressed in (one
  // reference, held by the handle; what it held before is released), or is emptied.
  // status, when non-null, receives 0 when the placement was computed and 1 when it
  // could not be (the object is no instance of a live session), with the identity.
  virtual KORMathTransformation GetRelativePosition(KORBaseUnknown_var* frame, int* status,
                                                    KORBoolean local) = 0;
  // The absolute position into position; E_FAIL, position untouched, when the object
  // is no instance of a live session.
  virtual HRESULT GetAbsolutePosition(KORMathTransformation& position) = 0;
};

KOR_DECLARE_HANDLE(KORIMovable);
