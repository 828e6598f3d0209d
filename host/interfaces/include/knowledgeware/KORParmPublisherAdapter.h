// KORParmPublisherAdapter: the host's base class of parameter publishers, with a
// default for each operation: no elements, no components, no children;
// RetrieveDirectChildren collects what VisitChildren hands over, so a class that
// defines VisitChildren gets it for free. Stateless; an extension of a component.
#pragma once

#include "KORIParmPublisher.h"

class KOR_HOST_API KORParmPublisherAdapter : public KORIParmPublisher {
 public:
  KORParmPublisherAdapter();
  ~KORParmPublisherAdapter() override;
  KORParmPublisherAdapter(const KORParmPublisherAdapter&) = delete;
  KORParmPublisherAdapter& operator=(const KORParmPublisherAdapter&) = delete;

  void AppendElement(const KORBaseUnknown_var& element) override;         // nothing
  void RemoveElement(const KORBaseUnknown_var& element) override;         // nothing
  KORBoolean AllowUserAppend() const override;                            // FALSE
  KORBaseUnknown_var GetFactory() override;                               // empty
  void VisitChildren(KORIVisitor* visitor, int recursive) override;       // nothing
  KORBoolean AllowAppend(const KORIType_var& type) const override;        // FALSE
  void VisitComponents(KORIVisitor* visitor, int recursive) override;     // nothing
  HRESULT AddComponent(const KORBaseUnknown_var& component) override;     // E_NOTIMPL
  HRESULT RemoveComponent(const KORBaseUnknown_var& component) override;  // E_NOTIMPL
  // Appends each object that VisitChildren(collector, 0) hands over; S_OK.
  HRESULT RetrieveDirectChildren(KORListValKORBaseUnknown_var& children) override;
};
