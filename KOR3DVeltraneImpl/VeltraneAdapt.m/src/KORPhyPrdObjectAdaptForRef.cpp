/*
 * Gives a product reference its place in the structure, where it stands at the top: it has no
 * father, and it is its own root and its own reference. Those answers are queries of the adapter
 * itself through QueryThis, while the iterators over all instances come from the product
 * navigator, as they do for instances.
 */
#include "KORPhyPrdObjectAdaptForRef.h"

#include "KORPhyPrdNavigationBodies.h"

namespace bodies = KORPhyPrdNavigationBodies;

KORPhyPrdObjectAdaptForRef::KORPhyPrdObjectAdaptForRef() = default;

KORPhyPrdObjectAdaptForRef::~KORPhyPrdObjectAdaptForRef() = default;

// E_FAIL is the normal answer here, not a sign of a broken structure; father is not written.
HRESULT KORPhyPrdObjectAdaptForRef::GetFatherProduct(KORBaseUnknown*&, const IID&) {
  return E_FAIL;
}

HRESULT KORPhyPrdObjectAdaptForRef::GetRootFather(KORBaseUnknown*& root, const IID& iid) {
  return bodies::QueryThis(*this, root, iid);
}

// Lets a caller ask for the reference without first testing IsReference. Unlike the adapter for
// instances, it does not refuse a pointer that is already set.
HRESULT KORPhyPrdObjectAdaptForRef::GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) {
  return bodies::QueryThis(*this, reference, iid);
}

KORBoolean KORPhyPrdObjectAdaptForRef::IsReference() { return TRUE; }

HRESULT KORPhyPrdObjectAdaptForRef::FindInstance(KORIPrdObject* context, KORBaseUnknown*& instance,
                                                 const IID& iid) {
  if (!context || instance) return E_INVALIDARG;
  // A reference stands for itself in its own context and nowhere else.
  if (IsEqual(context)) return bodies::QueryThis(*this, instance, iid);
  // Any other context fails without a search, and instance stays null.
  return E_FAIL;
}

// The code is E_NOTIMPL, where the adapter for instances gives E_FAIL; a caller serving both
// should test for failure, not for one code.
HRESULT KORPhyPrdObjectAdaptForRef::GetInstances(KORIPrdIterator*&, const IID&) {
  return E_NOTIMPL;
}

HRESULT KORPhyPrdObjectAdaptForRef::GetAllInstances(KORIPrdIterator*& iterator, const IID& iid) {
  return bodies::AllInstances(*this, iterator, iid);
}

HRESULT KORPhyPrdObjectAdaptForRef::GetAllInstancesInContexts(
    KORListValKORBaseUnknown_var* contexts, KORIPrdIterator*& iterator, const IID& iid) {
  return bodies::AllInstancesInContexts(*this, contexts, iterator, iid);
}

// Does not look at the argument, so the answer is FALSE even for the reference itself.
KORBoolean KORPhyPrdObjectAdaptForRef::IsAnInstanceOf(KORIPrdObject*) { return FALSE; }

// Fits GetRootFather, which answers with this same component.
KORBoolean KORPhyPrdObjectAdaptForRef::IsRoot() { return TRUE; }
