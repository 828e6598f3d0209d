/*
 * Neutral defaults for a product: zero children, an empty part number, E_NOTIMPL for the instance
 * name, and edits that do nothing.
 */
#include "KORPhyProductAdapt.h"

KORPhyProductAdapt::KORPhyProductAdapt() = default;

KORPhyProductAdapt::~KORPhyProductAdapt() = default;

int KORPhyProductAdapt::GetChildrenCount() const { return 0; }

void KORPhyProductAdapt::RemoveProduct(KORIProduct_var&) {}

HRESULT KORPhyProductAdapt::GetPrdInstanceName(KORUnicodeString&) { return E_NOTIMPL; }

// An HRESULT, not a boolean: E_NOTIMPL is non-zero, so a plain truth test would read it as yes.
HRESULT KORPhyProductAdapt::IsReference() { return E_NOTIMPL; }

HRESULT KORPhyProductAdapt::SetPrdInstanceName(KORUnicodeString) { return E_NOTIMPL; }

KORUnicodeString KORPhyProductAdapt::GetPartNumber() const { return KORUnicodeString(); }

void KORPhyProductAdapt::SetPartNumber(const KORUnicodeString&) {}
