#include "KOREPsiPLMPropertiesPsiAdaptor2.h"

#include "KORCkeGlobalFunctions.h"
#include "KORCkePLMNavPublicServices.h"
#include "KORHostServices.h"
#include "KORICkeObject.h"
#include "KORIInstance.h"
#include "KORIPLMComponent.h"
#include "KORIPsiPLMPropertiesForApplication.h"

namespace {

// The process's parameter dictionary, fetched at the first call that needs it. An
// empty answer is kept like any other, so the host is not asked again; a host error
// during the fetch leaves it to the next call. The handle is released when the module
// is unloaded.
const KORIParmDictionary_var& ParmDictionary() {
  static const KORIParmDictionary_var dictionary = KORCkeGlobalFunctions::GetParmDictionary();
  return dictionary;
}

// Whether the fallback to the application-level properties is switched off, read once
// per process at the first write that needs the fallback, whatever the value.
bool BypassDisabled() {
  static const bool disabled = KORGetEnv("PRD_NO_ATTR_BYPASS_FOR_APPLI") != nullptr;
  return disabled;
}

// The caller's type with a reference of its own, or the component's own KORIType when
// none is given; empty when the component is none.
KORIType_var TypeHandle(KORIType* type, KORBaseUnknown* self) {
  return type ? KORIType_var(KORRetain, type) : KORIType_var(self);
}

// The instance's view for type, or the instance itself when it has no such view; empty
// when neither answers.
KORIInstance_var ViewFor(const KORIInstance_var& instance, const KORIType_var& type) {
  KORIInstance_var view(KORAttach, instance->GetInstanceForType(type));
  if (!!view) return view;
  void* queried = nullptr;
  if (SUCCEEDED(instance->QueryInterface(IID_KORIInstance, &queried)))
    view.Attach(static_cast<KORIInstance*>(static_cast<KORBaseUnknown*>(queried)));
  return view;
}

// One application-level writer of the component, with value passed on as it is.
HRESULT WriteForApplication(KORBaseUnknown* self,
                            HRESULT (KORIPsiPLMPropertiesForApplication::*writer)(const KORIValue*),
                            const KORIValue* value) {
  const KORIPsiPLMPropertiesForApplication_var application(self);
  if (!application) return E_UNEXPECTED;
  return (application.Get()->*writer)(value);
}

}  // namespace

KOREPsiPLMPropertiesPsiAdaptor2::KOREPsiPLMPropertiesPsiAdaptor2() = default;

KOREPsiPLMPropertiesPsiAdaptor2::~KOREPsiPLMPropertiesPsiAdaptor2() = default;

HRESULT KOREPsiPLMPropertiesPsiAdaptor2::GetValue(const KORString& name, KORIType* type,
                                                  KORIValue*& value) {
  if (value) return E_INVALIDARG;
  if (name.GetLengthInChar() == 0) return E_FAIL;
  const KORIInstance_var instance(GetImpl(0));
  if (!instance) return E_UNEXPECTED;
  const KORIType_var typeHandle = TypeHandle(type, this);
  const KORIInstance_var view = ViewFor(instance, typeHandle);
  if (!!view) value = view->GetAttributeValue(KORUnicodeString(name.CastToCharPtr()));
  return value ? S_OK : E_FAIL;
}

HRESULT KOREPsiPLMPropertiesPsiAdaptor2::SetValue(const KORString& name, const KORIValue* value,
                                                  KORIType* type) {
  if (!value || name.GetLengthInChar() == 0) return E_FAIL;
  const KORIInstance_var instance(GetImpl(0));
  if (!instance) return E_UNEXPECTED;
  const KORIType_var typeHandle = TypeHandle(type, this);
  HRESULT hr = E_FAIL;
  {
    const KORIInstance_var view = ViewFor(instance, typeHandle);
    if (!!view) {
      const KORIValue_var held(KORRetain, const_cast<KORIValue*>(value));
      hr = view->SetAttributeValue(KORUnicodeString(name.CastToCharPtr()), held);
    }
  }
  if (SUCCEEDED(hr)) return hr;

  // The instance did not take the write: the application-level properties may.
  if (BypassDisabled()) return E_FAIL;
  if (!KORIPsiPLMPropertiesForApplication_var(this)) return E_UNEXPECTED;
  if (name == "V_nature") return SetNatureValue(value);
  if (name == "V_discipline") return SetDisciplineValue(value);
  if (name == "V_usage") return SetUsageValue(value);
  return E_FAIL;
}

HRESULT KOREPsiPLMPropertiesPsiAdaptor2::GetListAttrInfos(KORListValPLMPSIAttrInfos& list,
                                                          KORPLMPsiAttrCategoryFilter filter) {
  if (!KORIInstance_var(this)) return E_INVALIDARG;
  const KORIParmDictionary_var& dictionary = ParmDictionary();
  if (!dictionary) return E_FAIL;

  const KORIPLMComponent_var component(this);
  KORListValKORAttributeInfos described;
  bool listed = true;
  KORCkePLMTypeAttrServices::FilteringCriteria criterion = KORCkePLMTypeAttrServices::AllAttributes;
  switch (filter) {
    case AllAttributes:
      criterion = KORCkePLMTypeAttrServices::AllAttributes;
      break;
    case ExtensionAttributes:
      criterion = KORCkePLMTypeAttrServices::ExtensionAttributes;
      break;
    case BasicAttributes:
      criterion = KORCkePLMTypeAttrServices::BasicAttributes;
      break;
    default:
      listed = false;
  }
  if (listed) {
    const KORICkeObject_var object(component.Get());
    // What the service could list is used; its code adds nothing to that.
    (void)KORCkePLMNavPublicServices::ListAttributesFromObject(criterion, object, described, 0);
  }

  for (int i = 1; i <= described.Size(); ++i) {
    const KORAttributeInfos infos = described[i];
    const KORIType_var type = infos.Type();
    if (!type) continue;
    const KORUnicodeString name = infos.Name();
    const KORBoolean mandatory = infos.IsMandatory();
    const KORBoolean writable = infos.IsWritable();
    KORBoolean flagged = FALSE;
    {
      const KORIType_var flaggedType = dictionary->GetFlaggedType();
      flagged = flaggedType == type ? TRUE : FALSE;
    }
    list.Append(PLMPSIAttrInfos(type, name, KORUnicodeString(), mandatory,
                                filter == ExtensionAttributes ? TRUE : FALSE, writable, flagged));
  }
  return S_OK;
}

HRESULT KOREPsiPLMPropertiesPsiAdaptor2::GetListValues(KORListValPLMPSIAttrValuation& list,
                                                       KORPLMPsiAttrCategoryFilter filter) {
  KORListValPLMPSIAttrInfos described;
  HRESULT hr = GetListAttrInfos(described, filter);
  if (FAILED(hr)) return hr;
  for (int i = 1; i <= described.Size() && SUCCEEDED(hr); ++i) {
    hr = E_FAIL;
    const PLMPSIAttrInfos infos = described[i];
    // Released at scope end, whatever GetValue and the valuation left in it.
    KORHeldRef<KORIValue> value;
    const KORString name(infos.GetName().ConvertToChar());
    if (SUCCEEDED(GetValue(name, nullptr, value.Out()))) {
      list.Append(PLMPSIAttrValuation(infos, value.Slot()));
      hr = S_OK;
    }
  }
  return hr;
}

HRESULT KOREPsiPLMPropertiesPsiAdaptor2::SetNatureValue(const KORIValue* value) {
  return WriteForApplication(this, &KORIPsiPLMPropertiesForApplication::SetApplicationNatureValue,
                             value);
}

HRESULT KOREPsiPLMPropertiesPsiAdaptor2::SetDisciplineValue(const KORIValue* value) {
  return WriteForApplication(
      this, &KORIPsiPLMPropertiesForApplication::SetApplicationDisciplineValue, value);
}

HRESULT KOREPsiPLMPropertiesPsiAdaptor2::SetUsageValue(const KORIValue* value) {
  return WriteForApplication(this, &KORIPsiPLMPropertiesForApplication::SetApplicationUsageValue,
                             value);
}
