/*
 * Supplies the defaults of a parameter publisher: it has no children and no factory, refuses
 * appending and answers component edits with E_NOTIMPL. RetrieveDirectChildren builds on
 * VisitChildren by passing it a ChildCollector that fills the caller's list, so an override of
 * VisitChildren is enough to make both work.
 */
#include "KORParmPublisherAdapter.h"

#include "KORHostFaultHook.h"
#include "KORVisitorAdapter.h"

namespace {

// Appends each object it is handed to a list (which outlives it).
class ChildCollector : public KORVisitorAdapter {
 public:
  explicit ChildCollector(KORListValKORBaseUnknown_var& children) : _children(children) {}
  HRESULT Visit(KORBaseUnknown* object) override {
    // Null objects are skipped and still answered with S_OK, so they do not count as a failed
    // visit.
    if (object) _children.Append(KORBaseUnknown_var(object));
    return S_OK;
  }

 private:
  KORListValKORBaseUnknown_var& _children;
};

}  // namespace

KORParmPublisherAdapter::KORParmPublisherAdapter() = default;

KORParmPublisherAdapter::~KORParmPublisherAdapter() = default;

void KORParmPublisherAdapter::AppendElement(const KORBaseUnknown_var&) {}

void KORParmPublisherAdapter::RemoveElement(const KORBaseUnknown_var&) {}

KORBoolean KORParmPublisherAdapter::AllowUserAppend() const { return FALSE; }

KORBaseUnknown_var KORParmPublisherAdapter::GetFactory() { return KORBaseUnknown_var(); }

void KORParmPublisherAdapter::VisitChildren(KORIVisitor*, int) {}

KORBoolean KORParmPublisherAdapter::AllowAppend(const KORIType_var&) const { return FALSE; }

void KORParmPublisherAdapter::VisitComponents(KORIVisitor*, int) {}

HRESULT KORParmPublisherAdapter::AddComponent(const KORBaseUnknown_var&) { return E_NOTIMPL; }

HRESULT KORParmPublisherAdapter::RemoveComponent(const KORBaseUnknown_var&) { return E_NOTIMPL; }

HRESULT KORParmPublisherAdapter::RetrieveDirectChildren(KORListValKORBaseUnknown_var& children) {
  HRESULT planned = KORHostFaults::Enter("KORIParmPublisher::RetrieveDirectChildren");
  if (FAILED(planned)) return planned;
  // The list is appended to, not cleared, so entries the caller already had stay in front.
  KORIVisitor_var collector(KORAttach, new ChildCollector(children));
  VisitChildren(collector, 0);
  // VisitChildren returns nothing, so S_OK says that the walk was made, not that any child was
  // found.
  return S_OK;
}
