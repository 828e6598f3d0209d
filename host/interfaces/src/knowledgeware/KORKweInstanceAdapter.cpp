/*
 * Supplies neutral answers for an instance adapter, so that a derived class need only replace what
 * it supports. Edits and List are refused with E_NOTIMPL, lookups give null or empty results, and
 * change notices are ignored. GetRealObject is the one method that looks at the object itself,
 * through GetImpl(0).
 */
#include "KORKweInstanceAdapter.h"

KORKweInstanceAdapter::KORKweInstanceAdapter() = default;

KORKweInstanceAdapter::~KORKweInstanceAdapter() = default;

void KORKweInstanceAdapter::AdviseAttributeChanged(const KORUnicodeString&) {}

KORIInstance* KORKweInstanceAdapter::GetOwner() const { return nullptr; }

KORIType_var KORKweInstanceAdapter::GetType() const { return KORIType_var(); }

HRESULT KORKweInstanceAdapter::Add(const KORUnicodeString&, const KORIValue_var&) {
  return E_NOTIMPL;
}

HRESULT KORKweInstanceAdapter::Remove(const KORUnicodeString&) { return E_NOTIMPL; }

HRESULT KORKweInstanceAdapter::Rename(const KORUnicodeString&, const KORUnicodeString&) {
  return E_NOTIMPL;
}

HRESULT KORKweInstanceAdapter::AddTypeSupport(const KORIType_var&) { return E_NOTIMPL; }

HRESULT KORKweInstanceAdapter::RemoveTypeSupport(const KORIType_var&) { return E_NOTIMPL; }

// The list is left untouched, so the return code is what tells a caller that no names were
// gathered.
HRESULT KORKweInstanceAdapter::List(KORListValKORUnicodeString&) const { return E_NOTIMPL; }

KORIValue* KORKweInstanceAdapter::FindByName(const KORUnicodeString&) const { return nullptr; }

KORIValue* KORKweInstanceAdapter::FindByNLSName(const KORUnicodeString&) const { return nullptr; }

KORUnicodeString KORKweInstanceAdapter::GetLogicalName() const { return KORUnicodeString(); }

// The name is dropped: GetLogicalName still answers an empty string afterwards.
void KORKweInstanceAdapter::SetLogicalName(const KORUnicodeString&) {}

KORBoolean KORKweInstanceAdapter::IsPublic() const { return TRUE; }

KORBaseUnknown_var KORKweInstanceAdapter::GetRealObject() const {
  return KORBaseUnknown_var(GetImpl(0));
}
