#include "KORPhyNavEntityPositionAdapt.h"

#include "KORIMovable.h"

KORPhyNavEntityPositionAdapt::KORPhyNavEntityPositionAdapt() = default;

KORPhyNavEntityPositionAdapt::~KORPhyNavEntityPositionAdapt() = default;

HRESULT KORPhyNavEntityPositionAdapt::GetPosition(KORMathTransformation& position) const {
  KORIMovable_var movable(GetImpl(0));
  if (!movable) return E_FAIL;
  // The frame the host reports and its status are not needed: the position alone is
  // the answer.
  KORBaseUnknown_var frame;
  int status = 0;
  position = movable->GetRelativePosition(&frame, &status, 1);
  return S_OK;
}

HRESULT KORPhyNavEntityPositionAdapt::GetAbsPosition(KORMathTransformation& position) const {
  KORIMovable_var movable(GetImpl(0));
  if (!movable) return E_FAIL;
  return movable->GetAbsolutePosition(position);
}
