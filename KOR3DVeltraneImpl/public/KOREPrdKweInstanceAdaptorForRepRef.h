// KOREPrdKweInstanceAdaptorForRepRef: the base class of the knowledgeware instance
// (KORIParmPublisher extension) of a representation reference.
//
// A visit hands over the providers of kind KORRepModelProviders that implement
// KORIParmProvider, as the host's "KORGenericProviderCollector" finds them.
// SetValueInternal is the host base's, open to every caller. Everything else is the
// host base's.
//
// Stateless. Arguments are lent, and the visitor is never released.
#pragma once

#include "KORFLPKweInstanceAdapter.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KOREPrdKweInstanceAdaptorForRepRef : public KORFLPKweInstanceAdapter {
 public:
  KOREPrdKweInstanceAdaptorForRepRef();
  ~KOREPrdKweInstanceAdaptorForRepRef() override;

  // Nothing for a null visitor; recursive non-zero as the instance adaptor's.
  // Nothing either when the collector cannot be created.
  void VisitChildren(KORIVisitor* visitor, int recursive) override;
  // KORFLPKweInstanceAdapter::SetValueInternal with the same arguments.
  HRESULT SetValueInternal(const KORUnicodeString& name, const KORIValue_var& value) override;

 private:
  KOREPrdKweInstanceAdaptorForRepRef(const KOREPrdKweInstanceAdaptorForRepRef&) = delete;
  KOREPrdKweInstanceAdaptorForRepRef& operator=(const KOREPrdKweInstanceAdaptorForRepRef&) = delete;
};
