// KORVisitorAdapter: the host's base class of visitors. Visit accepts every object and
// does nothing; VisitPublisherForRecursion hands the publisher's direct children to
// this visitor. Standalone objects (one reference at creation). Not thread-safe.
#pragma once

#include "KORIParmPublisher.h"
#include "KORIVisitor.h"

class KOR_HOST_API KORVisitorAdapter : public KORIVisitor {
 public:
  KORVisitorAdapter();
  ~KORVisitorAdapter() override;
  KORVisitorAdapter(const KORVisitorAdapter&) = delete;
  KORVisitorAdapter& operator=(const KORVisitorAdapter&) = delete;

  HRESULT Visit(KORBaseUnknown* object) override;  // S_OK
  // publisher->VisitChildren(this, 0); nothing for an empty handle.
  virtual HRESULT VisitPublisherForRecursion(const KORIParmPublisher_var& publisher);
  // Whether the visitor needs more than the objects themselves: FALSE.
  virtual KORBoolean SpecialDataNeeded();
};
