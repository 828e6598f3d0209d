// KORIPsiPLMProperties: the property sheet of a PLM object, as the host's property
// layer reads and writes it: the descriptions of its attributes by category, the value
// of one attribute or of all listed ones, and the writing of one value.
//
// Values handed back carry one reference owned by the caller; values and types passed
// in are lent. The lists are appended to, never cleared.
#pragma once

#include "KORIType.h"
#include "KORIValue.h"
#include "KORInterface.h"
#include "KORUnicodeString.h"
#include "PLMPSIAttrInfos.h"
#include "PLMPSIAttrValuation.h"

KOR_DECLARE_IID(KORIPsiPLMProperties);

class KOR_HOST_API KORIPsiPLMProperties : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPsiPLMProperties)
  // The categories of attributes that the property layer asks for.
  enum KORPLMPsiAttrCategoryFilter {
    AllAttributes = 0,
    ExtensionAttributes = 1,
    BasicAttributes = 2,
  };

  // value must be null on entry; type may be null.
  virtual HRESULT GetValue(const KORString& name, KORIType* type, KORIValue*& value) = 0;
  // type may be null.
  virtual HRESULT SetValue(const KORString& name, const KORIValue* value, KORIType* type) = 0;
  virtual HRESULT GetListAttrInfos(KORListValPLMPSIAttrInfos& list,
                                   KORPLMPsiAttrCategoryFilter filter) = 0;
  virtual HRESULT GetListValues(KORListValPLMPSIAttrValuation& list,
                                KORPLMPsiAttrCategoryFilter filter) = 0;
};

KOR_DECLARE_HANDLE(KORIPsiPLMProperties);
