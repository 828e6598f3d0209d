/*
 * Leads a visitor to the parameter providers of the component's representation model, which a
 * collector component created for each direct walk gathers and hands over.
 */
#include "KOREPrdKweInstanceAdaptorForRepRef.h"

#include "KOREPrdKweBodies.h"
#include "KORHostServices.h"
#include "KORICollectProviders.h"
#include "KORIParmProvider.h"

namespace bodies = KOREPrdKweBodies;

KOREPrdKweInstanceAdaptorForRepRef::KOREPrdKweInstanceAdaptorForRepRef() = default;

KOREPrdKweInstanceAdaptorForRepRef::~KOREPrdKweInstanceAdaptorForRepRef() = default;

void KOREPrdKweInstanceAdaptorForRepRef::VisitChildren(KORIVisitor* visitor, int recursive) {
  if (bodies::HandledBeforeDirectWalk(*this, visitor, recursive)) return;
  // The instantiation's code is not read: the null set here and the test of collector below are
  // what catch a failure.
  void* created = nullptr;
  KORInstantiateComponent("KORGenericProviderCollector", IID_KORICollectProviders, &created);
  // Attaching takes over the reference that the instantiation gave, so the collector is released
  // when the walk returns.
  KORICollectProviders_var collector(
      KORAttach, static_cast<KORICollectProviders*>(static_cast<KORBaseUnknown*>(created)));
  if (!collector) return;
  KORBaseUnknown_var self(this);
  collector->AppendProviders(self, KORRepModelProviders, IID_KORIParmProvider, visitor);
}

HRESULT KOREPrdKweInstanceAdaptorForRepRef::SetValueInternal(const KORUnicodeString& name,
                                                             const KORIValue_var& value) {
  return KORFLPKweInstanceAdapter::SetValueInternal(name, value);
}
