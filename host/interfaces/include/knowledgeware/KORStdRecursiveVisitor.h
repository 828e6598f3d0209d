// KORStdRecursiveVisitor: a visitor that carries a walk downwards. Each object it is
// handed goes to the wrapped visitor; when that succeeds and the object is a parameter
// publisher, the walk goes on below it (VisitPublisherForRecursion) as long as fewer
// than maxDepth levels lie between the first object and this one. So a direct walk
// handed this visitor reaches every level down to maxDepth.
//
// Holds one reference on the wrapped visitor while it lives. Standalone object (one
// reference at creation). Not thread-safe.
#pragma once

#include "KORVisitorAdapter.h"

class KOR_HOST_API KORStdRecursiveVisitor : public KORVisitorAdapter {
 public:
  KORStdRecursiveVisitor(KORIVisitor* wrapped, int maxDepth);
  ~KORStdRecursiveVisitor() override;

  static KORMetaClass* MetaObject();
  KORMetaClass* GetMetaObject() const override;
  const char* IsA() const override;
  int IsAKindOf(const char* className) const override;

  // The wrapped visitor's answer; nothing is walked below an object it refused.
  HRESULT Visit(KORBaseUnknown* object) override;

 private:
  KORIVisitor_var _wrapped;
  int _maxDepth;
  int _depth = 0;  // publishers being walked below now
};
