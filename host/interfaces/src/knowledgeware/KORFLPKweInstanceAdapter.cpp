/*
 * Answers knowledgeware calls on a component by passing them on: attribute names and types come
 * from the installed back end, values from the component's own instance interface. The calls that
 * return names, types or values first ask KORHostFaults, and a failure planned there ends the call
 * before anything else happens. A value being set is offered to DelegateAttributeValuation first
 * and goes to the instance when that declines.
 */
#include "KORFLPKweInstanceAdapter.h"

#include "KORComponent.h"
#include "KORHostBackEnd.h"
#include "KORHostFaultHook.h"

namespace {
// Null when the base object is null or is no KORComponent, so callers test the result before using
// it.
const KORComponent* ComponentOf(const KORBaseUnknown* self) {
  return dynamic_cast<const KORComponent*>(self->BaseObjectNoCall());
}
}  // namespace

KORFLPKweInstanceAdapter::KORFLPKweInstanceAdapter() = default;

KORFLPKweInstanceAdapter::~KORFLPKweInstanceAdapter() = default;

HRESULT KORFLPKweInstanceAdapter::List(KORListValKORUnicodeString& names) const {
  HRESULT planned = KORHostFaults::Enter("KORFLPKweInstanceAdapter::List");
  if (FAILED(planned)) return planned;
  KORHostBackEnd* backEnd = KORHostBackEnd::Installed();
  // Without a back end the call fails and names stays as the caller passed it.
  return backEnd ? backEnd->ListAttributeNames(this, names) : E_FAIL;
}

KORIType_var KORFLPKweInstanceAdapter::TypeInternal() const {
  if (FAILED(KORHostFaults::Enter("KORFLPKweInstanceAdapter::TypeInternal"))) return KORIType_var();
  const KORComponent* component = ComponentOf(this);
  KORHostBackEnd* backEnd = KORHostBackEnd::Installed();
  return component && backEnd ? backEnd->OwnTypeOf(component->TypeName().CastToCharPtr())
                              : KORIType_var();
}

HRESULT KORFLPKweInstanceAdapter::ListSupportedTypesInternal(KORListValKORIType_var& types) const {
  HRESULT planned = KORHostFaults::Enter("KORFLPKweInstanceAdapter::ListSupportedTypesInternal");
  if (FAILED(planned)) return planned;
  // TypeInternal makes its own fault check and answers null on failure, so a failure planned for
  // it shows here as S_OK with nothing appended, not as an error.
  KORIType_var own = TypeInternal();
  if (!!own) types.Append(own);
  return S_OK;
}

HRESULT KORFLPKweInstanceAdapter::SetValueInternal(const KORUnicodeString& name,
                                                   const KORIValue_var& value) {
  HRESULT planned = KORHostFaults::Enter("KORFLPKweInstanceAdapter::SetValueInternal");
  if (FAILED(planned)) return planned;
  if (!value) return E_INVALIDARG;
  HRESULT hr = DelegateAttributeValuation(name, value);
  // Whatever the failure code, it only means that the delegate did not take the value; the caller
  // sees the instance's result instead.
  if (SUCCEEDED(hr)) return hr;
  KORIInstance_var instance(GetImpl(0));
  if (!instance) return E_FAIL;
  return instance->SetAttributeValue(name, value);
}

HRESULT KORFLPKweInstanceAdapter::GetValueInternal(const KORUnicodeString& name,
                                                   KORIValue*& value) const {
  HRESULT planned = KORHostFaults::Enter("KORFLPKweInstanceAdapter::GetValueInternal");
  if (FAILED(planned)) return planned;
  // value must come in null, because it is overwritten below and an interface it already pointed
  // at would be lost to the caller.
  if (value) return E_INVALIDARG;
  KORIInstance_var instance(GetImpl(0));
  if (!instance) return E_FAIL;
  value = instance->GetAttributeValue(name);
  return value ? S_OK : E_FAIL;
}

KORBoolean KORFLPKweInstanceAdapter::IsTypedByDiscipline() const { return FALSE; }

KORBoolean KORFLPKweInstanceAdapter::IsDisciplineAttributeOptimized(const KORUnicodeString&) const {
  return FALSE;
}

KORString KORFLPKweInstanceAdapter::GetModelerKey() const {
  const KORComponent* component = ComponentOf(this);
  return KORString(component ? component->TypeName().CastToCharPtr() : "");
}

HRESULT KORFLPKweInstanceAdapter::DelegateAttributeValuation(const KORUnicodeString&,
                                                             const KORIValue_var&) {
  // Declines each value, which is what sends SetValueInternal on to the instance.
  return E_FAIL;
}
