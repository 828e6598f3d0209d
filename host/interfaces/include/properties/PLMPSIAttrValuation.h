// PLMPSIAttrValuation: the description of one attribute paired with its value. The
// valuation takes its own reference to the value; the caller keeps (and releases) the
// reference its pointer carries. A plain value.
#pragma once

#include "KORIValue.h"
#include "KORListVal.h"
#include "PLMPSIAttrInfos.h"

class PLMPSIAttrValuation {
 public:
  PLMPSIAttrValuation() = default;
  PLMPSIAttrValuation(const PLMPSIAttrInfos& infos, KORIValue*& value)
      : _infos(infos), _value(KORRetain, value) {}

  const PLMPSIAttrInfos& GetInfos() const noexcept { return _infos; }
  const KORIValue_var& GetValue() const noexcept { return _value; }

 private:
  PLMPSIAttrInfos _infos;
  KORIValue_var _value;
};

typedef KORListVal<PLMPSIAttrValuation> KORListValPLMPSIAttrValuation;
