/*
 * Gives a product instance fixed answers to the questions about first, visualized, movable and
 * flexible instances. Only GetFirstInstance does any work, by querying the adapter itself; the
 * other queries that would yield an object or an iterator return E_NOTIMPL.
 */
#include "KORPhyPrdInstanceAdapt.h"

#include "KORPhyPrdNavigationBodies.h"

KORPhyPrdInstanceAdapt::KORPhyPrdInstanceAdapt() = default;

KORPhyPrdInstanceAdapt::~KORPhyPrdInstanceAdapt() = default;

HRESULT KORPhyPrdInstanceAdapt::GetFirstInstance(KORBaseUnknown*& instance, const IID& iid) {
  // An instance is its own first instance.
  return KORPhyPrdNavigationBodies::QueryThis(*this, instance, iid);
}

// Must agree with GetFirstInstance, which answers with this same component.
KORBoolean KORPhyPrdInstanceAdapt::IsFirstInstance() { return TRUE; }

// The iterator is not written, so a caller has to go by the code and not by the pointer.
HRESULT KORPhyPrdInstanceAdapt::GetAllMovableInstances(KORIPrdIterator*&, KORIPrdObject*,
                                                       const IID&) {
  return E_NOTIMPL;
}

// Holds for each instance, without looking at any display state.
KORBoolean KORPhyPrdInstanceAdapt::IsVisualized() { return TRUE; }

HRESULT KORPhyPrdInstanceAdapt::GetAllVisualizedInstances(KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdInstanceAdapt::GetBlockProduct(KORBaseUnknown*&, const IID&) { return E_NOTIMPL; }

HRESULT KORPhyPrdInstanceAdapt::GetMovableProduct(KORBaseUnknown*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdInstanceAdapt::GetAllFlexibleInstances(KORIPrdIterator*&, KORIPrdObject*,
                                                        const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdInstanceAdapt::GetFlexibleProduct(KORBaseUnknown*&, const IID&) {
  return E_NOTIMPL;
}
