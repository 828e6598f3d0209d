// KOREPrdKweInstanceAdaptorForRef: the base class of the knowledgeware instance
// (KORIParmPublisher extension) of a reference.
//
// A visit hands over, in order, the product instances directly under the reference
// (as KORIPrdObject), its representation instances, then its product providers of
// KORIParmProvider; the first Visit that fails ends the walk. Everything else is the
// host base's.
//
// Stateless. Arguments are lent, and the visitor is never released.
#pragma once

#include "KORFLPKweInstanceAdapter.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KOREPrdKweInstanceAdaptorForRef : public KORFLPKweInstanceAdapter {
 public:
  KOREPrdKweInstanceAdaptorForRef();
  ~KOREPrdKweInstanceAdaptorForRef() override;

  // Nothing for a null visitor; recursive non-zero as the instance adaptor's.
  void VisitChildren(KORIVisitor* visitor, int recursive) override;

 private:
  KOREPrdKweInstanceAdaptorForRef(const KOREPrdKweInstanceAdaptorForRef&) = delete;
  KOREPrdKweInstanceAdaptorForRef& operator=(const KOREPrdKweInstanceAdaptorForRef&) = delete;
};
