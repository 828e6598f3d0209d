// KORPhyNavEntityPositionAdapt: the base class of the KORIPLMNavEntityPosition
// extension of an entity of the product structure. Both positions come from the
// KORIMovable of the same component, which holds the placement; the adapter copies
// whole transformations and never looks inside them.
//
// A derived class is installed as the extension and overrides what differs. Stateless.
#pragma once

#include "KORIPLMNavEntityPosition.h"
#include "KORMathTransformation.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyNavEntityPositionAdapt : public KORIPLMNavEntityPosition {
 public:
  KORPhyNavEntityPositionAdapt();
  ~KORPhyNavEntityPositionAdapt() override;

  // The placement in the father (KORIMovable::GetRelativePosition, local); S_OK once
  // the component has KORIMovable, E_FAIL with position untouched otherwise.
  HRESULT GetPosition(KORMathTransformation& position) const override;
  // KORIMovable::GetAbsolutePosition's code and answer; E_FAIL with position untouched
  // without KORIMovable.
  HRESULT GetAbsPosition(KORMathTransformation& position) const override;

 private:
  KORPhyNavEntityPositionAdapt(const KORPhyNavEntityPositionAdapt&) = delete;
  KORPhyNavEntityPositionAdapt& operator=(const KORPhyNavEntityPositionAdapt&) = delete;
};
