#include "KORStdRecursiveVisitor.h"

#include "KORHostFaultHook.h"

KORStdRecursiveVisitor::KORStdRecursiveVisitor(KORIVisitor* wrapped, int maxDepth)
    : _wrapped(KORRetain, wrapped), _maxDepth(maxDepth) {
  // A host error here leaves through the constructor: _wrapped lets go of its
  // reference and the memory is freed.
  KORHostFaults::Enter("KORStdRecursiveVisitor::KORStdRecursiveVisitor");
}

KORStdRecursiveVisitor::~KORStdRecursiveVisitor() = default;

KORMetaClass* KORStdRecursiveVisitor::MetaObject() {
  static KORMetaClass* const meta = vrk::internal::fct_RetrieveMetaObject(
      "KORStdRecursiveVisitor", TypeOfClass_Implementation, KORIVisitor::MetaObject(), nullptr,
      "KORHost", sizeof(KORStdRecursiveVisitor));
  return meta;
}

KORMetaClass* KORStdRecursiveVisitor::GetMetaObject() const { return MetaObject(); }

const char* KORStdRecursiveVisitor::IsA() const { return "KORStdRecursiveVisitor"; }

int KORStdRecursiveVisitor::IsAKindOf(const char* className) const {
  return className && MetaObject()->IsAKindOf(className);
}

HRESULT KORStdRecursiveVisitor::Visit(KORBaseUnknown* object) {
  HRESULT hr = KORHostFaults::Enter("KORStdRecursiveVisitor::Visit");
  if (FAILED(hr)) return hr;
  if (!!_wrapped) hr = _wrapped->Visit(object);
  // Objects at the last level allowed are handed over but not walked below.
  if (FAILED(hr) || !object || _depth + 1 >= _maxDepth) return hr;
  KORIParmPublisher_var publisher(object);
  if (!publisher) return hr;
  struct Level {
    int& depth;
    explicit Level(int& d) : depth(d) { ++depth; }
    ~Level() { --depth; }
  } level(_depth);
  VisitPublisherForRecursion(publisher);
  return hr;
}
