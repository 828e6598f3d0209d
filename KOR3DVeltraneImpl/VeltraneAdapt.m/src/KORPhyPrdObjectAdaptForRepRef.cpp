/*
 * Gives fixed answers for a representation reference, without looking at any object. Navigation,
 * upward or downward, returns E_NOTIMPL and leaves the output pointers as they were. Of the yes/no
 * questions, IsRoot alone says TRUE.
 */
#include "KORPhyPrdObjectAdaptForRepRef.h"

KORPhyPrdObjectAdaptForRepRef::KORPhyPrdObjectAdaptForRepRef() = default;

KORPhyPrdObjectAdaptForRepRef::~KORPhyPrdObjectAdaptForRepRef() = default;

HRESULT KORPhyPrdObjectAdaptForRepRef::GetFatherProduct(KORBaseUnknown*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepRef::GetRootFather(KORBaseUnknown*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepRef::GetReferenceObject(KORBaseUnknown*&, const IID&) {
  return E_NOTIMPL;
}

// With FALSE here, a caller that then asks for the reference, as Open in
// KORPhyPrdProductChildrenAdapt.cpp does, meets the E_NOTIMPL of GetReferenceObject.
KORBoolean KORPhyPrdObjectAdaptForRepRef::IsReference() { return FALSE; }

HRESULT KORPhyPrdObjectAdaptForRepRef::FindInstance(KORIPrdObject*, KORBaseUnknown*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepRef::GetInstances(KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepRef::GetAllInstances(KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRepRef::GetAllInstancesInContexts(KORListValKORBaseUnknown_var*,
                                                                 KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

KORBoolean KORPhyPrdObjectAdaptForRepRef::IsAnInstanceOf(KORIPrdObject*) { return FALSE; }

KORBoolean KORPhyPrdObjectAdaptForRepRef::IsRoot() { return TRUE; }
