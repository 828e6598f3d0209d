// KOREPsiPLMPropertiesPsiAdaptor2: the base class of the KORIPsiPLMProperties extension
// of a product-structure object. Attribute descriptions come from the PLM dictionary
// service, values are read and written through the component's knowledgeware instance
// (KORIInstance), and a write that the instance refuses falls back, for "V_nature",
// "V_discipline" and "V_usage", to the application-level properties
// (KORIPsiPLMPropertiesForApplication) unless the environment variable
// "PRD_NO_ATTR_BYPASS_FOR_APPLI" was defined when the first such write came.
//
// A derived class is installed as the extension and overrides what differs:
// GetListValues reads through GetListAttrInfos and GetValue, and the fallback writes
// through SetNatureValue, SetDisciplineValue and SetUsageValue, all through the
// virtual table. No state per object; the parameter dictionary and the fallback switch
// are fetched once per process (thread-safe). GetValue's value carries one reference
// for the caller; values and types passed in are lent.
#pragma once

#include "KORIPsiPLMProperties.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KOREPsiPLMPropertiesPsiAdaptor2 : public KORIPsiPLMProperties {
 public:
  KOREPsiPLMPropertiesPsiAdaptor2();
  ~KOREPsiPLMPropertiesPsiAdaptor2() override;

  // value must be null on entry (E_INVALIDARG otherwise, value untouched). E_FAIL for an
  // empty name or when the attribute has no value, E_UNEXPECTED when the component is
  // no knowledgeware instance. type may be null: the instance is then asked directly.
  HRESULT GetValue(const KORString& name, KORIType* type, KORIValue*& value) override;
  // The instance's code when it takes the write; otherwise the fallback's: E_FAIL when
  // it is switched off or for any other attribute, E_UNEXPECTED without the
  // application-level properties, else the writer's code. E_FAIL for a null value or
  // an empty name, E_UNEXPECTED when the component is no knowledgeware instance.
  HRESULT SetValue(const KORString& name, const KORIValue* value, KORIType* type) override;
  // Appends the descriptions of the filter's category (AllAttributes, ExtensionAttributes,
  // BasicAttributes; any other value appends nothing) that have a type. E_INVALIDARG
  // when the component is no knowledgeware instance, E_FAIL when the process has no
  // parameter dictionary, else S_OK.
  HRESULT GetListAttrInfos(KORListValPLMPSIAttrInfos& list,
                           KORPLMPsiAttrCategoryFilter filter) override;
  // Appends one valuation per listed description, in order, up to the first attribute
  // without a value (E_FAIL then); GetListAttrInfos's failure as it is.
  HRESULT GetListValues(KORListValPLMPSIAttrValuation& list,
                        KORPLMPsiAttrCategoryFilter filter) override;

 private:
  // The fallback's writers: the application-level writer's code, E_UNEXPECTED without
  // the application-level properties. value is passed on as it is.
  virtual HRESULT SetNatureValue(const KORIValue* value);
  virtual HRESULT SetDisciplineValue(const KORIValue* value);
  virtual HRESULT SetUsageValue(const KORIValue* value);

  KOREPsiPLMPropertiesPsiAdaptor2(const KOREPsiPLMPropertiesPsiAdaptor2&) = delete;
  KOREPsiPLMPropertiesPsiAdaptor2& operator=(const KOREPsiPLMPropertiesPsiAdaptor2&) = delete;
};
