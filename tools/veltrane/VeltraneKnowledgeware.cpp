/*
 * Puts each question to an object's adapter as a lambda handed to VeltraneAsk, which returns the
 * HRESULT while the objects found go out through variables captured by reference.
 */
#include "VeltraneKnowledgeware.h"

#include "KORIInstance.h"
#include "KORILiteralsRoot.h"
#include "KORIParmPublisher.h"
#include "KORKweInstanceAdapter.h"
#include "VeltraneAsk.h"

VeltraneAnswer VeltraneKnowledgeware::Owner(KORBaseUnknown* object) {
  VeltraneAnswer answer;
  answer.code =
      VeltraneAsk<KORIParmPublisher>(object, [&](KORIParmPublisher& publisher) -> HRESULT {
        // The knowledgeware instance is the host's own base class behind the publisher.
        const auto* kwe = dynamic_cast<const KORKweInstanceAdapter*>(&publisher);
        if (!kwe) return E_NOINTERFACE;
        // Attach takes over the reference that comes with GetOwner's result, so the handle holds
        // just that one.
        answer.object.Attach(kwe->GetOwner());
        return answer.object ? S_OK : E_FAIL;
      });
  return answer;
}

HRESULT VeltraneKnowledgeware::DirectChildren(KORBaseUnknown* object,
                                              VeltraneNavigator::Objects& children) {
  return VeltraneAsk<KORIParmPublisher>(object, [&](KORIParmPublisher& publisher) {
    KORListValKORBaseUnknown_var list;
    const HRESULT code = publisher.RetrieveDirectChildren(list);
    // The list counts from 1: three children are list[1] to list[3]. They go after whatever
    // children already holds, even when code is a failure.
    for (int i = 1; i <= list.Size(); ++i) children.push_back(list[i]);
    return code;
  });
}

VeltraneAnswer VeltraneKnowledgeware::LiteralsRoot(KORBaseUnknown* object) {
  VeltraneAnswer answer;
  answer.code = VeltraneAsk<KORILiteralsRoot>(object, [&](KORILiteralsRoot& literals) {
    answer.object = literals.GetRoot();
    return answer.object ? S_OK : E_FAIL;
  });
  return answer;
}
