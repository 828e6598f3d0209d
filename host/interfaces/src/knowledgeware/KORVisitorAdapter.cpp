/*
 * Gives visitors a default Visit that accepts any object and does nothing, and a way to walk a
 * publisher's children.
 */
#include "KORVisitorAdapter.h"

#include "KORHostFaultHook.h"

KORVisitorAdapter::KORVisitorAdapter() = default;

KORVisitorAdapter::~KORVisitorAdapter() = default;

HRESULT KORVisitorAdapter::Visit(KORBaseUnknown*) { return S_OK; }

HRESULT KORVisitorAdapter::VisitPublisherForRecursion(const KORIParmPublisher_var& publisher) {
  HRESULT planned = KORHostFaults::Enter("KORVisitorAdapter::VisitPublisherForRecursion");
  if (FAILED(planned)) return planned;
  if (!publisher) return E_INVALIDARG;
  // Passing this brings the children back to the derived class's Visit, which is how
  // KORStdRecursiveVisitor descends.
  publisher->VisitChildren(this, 0);
  return S_OK;
}

KORBoolean KORVisitorAdapter::SpecialDataNeeded() { return FALSE; }
