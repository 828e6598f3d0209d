// KORIParmPublisher: an object that publishes parameters to the knowledgeware layer:
// its elements, its components, and the children that a visitor walks. Objects passed
// in are lent; objects handed back carry one reference for the caller.
#pragma once

#include "KORIType.h"
#include "KORInterface.h"
#include "KORListVal.h"

class KORIVisitor;

KOR_DECLARE_IID(KORIParmPublisher);

class KOR_HOST_API KORIParmPublisher : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIParmPublisher)
  virtual void AppendElement(const KORBaseUnknown_var& element) = 0;
  virtual void RemoveElement(const KORBaseUnknown_var& element) = 0;
  // Whether a user may append elements.
  virtual KORBoolean AllowUserAppend() const = 0;
  // The factory of new elements, or an empty handle.
  virtual KORBaseUnknown_var GetFactory() = 0;
  // Hands the children to visitor; recursive non-zero walks below them too.
  virtual void VisitChildren(KORIVisitor* visitor, int recursive) = 0;
  // Whether elements of type may be appended.
  virtual KORBoolean AllowAppend(const KORIType_var& type) const = 0;
  virtual void VisitComponents(KORIVisitor* visitor, int recursive) = 0;
  virtual HRESULT AddComponent(const KORBaseUnknown_var& component) = 0;
  virtual HRESULT RemoveComponent(const KORBaseUnknown_var& component) = 0;
  // Appends the direct children (those VisitChildren hands over without recursion).
  virtual HRESULT RetrieveDirectChildren(KORListValKORBaseUnknown_var& children) = 0;
};

KOR_DECLARE_HANDLE(KORIParmPublisher);
