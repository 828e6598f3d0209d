/*
 * Answers each question by converting the lent object to an interface handle, and an object
 * without that interface yields E_NOINTERFACE.
 */
#include "VeltraneKnowledgeware.h"

#include "KORIInstance.h"
#include "KORILiteralsRoot.h"
#include "KORIParmPublisher.h"
#include "KORKweInstanceAdapter.h"

VeltraneAnswer VeltraneKnowledgeware::Owner(KORBaseUnknown* object) {
  VeltraneAnswer answer;
  KORIParmPublisher_var publisher(object);
  // A dynamic_cast of null gives null, so a missing publisher and a publisher of another class
  // take the same way out.
  const auto* kwe = dynamic_cast<const KORKweInstanceAdapter*>(publisher.Get());
  if (!kwe) {
    answer.code = E_NOINTERFACE;
    return answer;
  }
  answer.object.Attach(kwe->GetOwner());
  answer.code = answer.object ? S_OK : E_FAIL;
  return answer;
}

HRESULT VeltraneKnowledgeware::DirectChildren(KORBaseUnknown* object,
                                              VeltraneNavigator::Objects& children) {
  KORIParmPublisher_var publisher(object);
  if (!publisher) return E_NOINTERFACE;
  KORListValKORBaseUnknown_var list;
  const HRESULT code = publisher->RetrieveDirectChildren(list);
  // The list counts from 1. Items are appended even when the code is a failure, and what children
  // already held stays.
  for (int i = 1; i <= list.Size(); ++i) children.push_back(list[i]);
  return code;
}

VeltraneAnswer VeltraneKnowledgeware::LiteralsRoot(KORBaseUnknown* object) {
  VeltraneAnswer answer;
  KORILiteralsRoot_var literals(object);
  if (!literals) {
    answer.code = E_NOINTERFACE;
    return answer;
  }
  answer.object = literals->GetRoot();
  answer.code = answer.object ? S_OK : E_FAIL;
  return answer;
}
