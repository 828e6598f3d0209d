// KOREPrdKweInstanceAdaptorForRepInst: the base class of the knowledgeware instance
// (KORIParmPublisher extension) of a representation instance.
//
// A visit hands over the representation reference as a parameter publisher; the
// owner is the father product. Everything else is the host base's.
//
// Stateless. GetOwner's answer carries one reference for the caller; arguments are
// lent, and the visitor is never released.
#pragma once

#include "KORFLPKweInstanceAdapter.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KOREPrdKweInstanceAdaptorForRepInst : public KORFLPKweInstanceAdapter {
 public:
  KOREPrdKweInstanceAdaptorForRepInst();
  ~KOREPrdKweInstanceAdaptorForRepInst() override;

  // Nothing for a null visitor; recursive non-zero as the instance adaptor's.
  // Otherwise the representation reference as KORIParmPublisher; Visit's answer is
  // ignored.
  void VisitChildren(KORIVisitor* visitor, int recursive) override;
  // The father product as KORIInstance, or null.
  KORIInstance* GetOwner() const override;

 private:
  KOREPrdKweInstanceAdaptorForRepInst(const KOREPrdKweInstanceAdaptorForRepInst&) = delete;
  KOREPrdKweInstanceAdaptorForRepInst& operator=(const KOREPrdKweInstanceAdaptorForRepInst&) =
      delete;
};
