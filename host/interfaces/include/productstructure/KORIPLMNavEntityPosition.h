// KORIPLMNavEntityPosition: the placement of an entity met while navigating the
// product structure: its position in its father and its absolute position.
#pragma once

#include "KORInterface.h"

class KORMathTransformation;

KOR_DECLARE_IID(KORIPLMNavEntityPosition);

class KOR_HOST_API KORIPLMNavEntityPosition : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPLMNavEntityPosition)
  virtual HRESULT GetPosition(KORMathTransformation& position) const = 0;
  virtual HRESULT GetAbsPosition(KORMathTransformation& position) const = 0;
};

KOR_DECLARE_HANDLE(KORIPLMNavEntityPosition);
