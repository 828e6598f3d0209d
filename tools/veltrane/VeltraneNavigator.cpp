/*
 * Turns each question into a call on one interface of the object: a handle is made from the lent
 * pointer, a null handle means that the interface is missing, and otherwise the adapter's code
 * goes back unchanged. Father, Reference and Root go through Ask. The questions that give lists go
 * through Drain or FromList, which append to the caller's vector without clearing it. Items are
 * kept even when the code is a failure, so a caller must check the code too.
 */
#include "VeltraneNavigator.h"

#include "KORIPLMNavEntityPosition.h"
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORIPrdProductChildren.h"

namespace {

using Operation = HRESULT (KORIPrdObject::*)(KORBaseUnknown*&, const IID&);

// Without KORIPrdObject the answer keeps its defaults, E_FAIL and a null object, where the list
// questions return E_NOINTERFACE.
VeltraneAnswer Ask(KORBaseUnknown* object, Operation operation) {
  VeltraneAnswer answer;
  KORIPrdObject_var prd(object);
  if (!prd) return answer;
  KORHeldRef<KORBaseUnknown> result;
  // The code and the object are stored independently, so a success code does not promise an
  // object; callers test both as they need.
  answer.code = (prd.Get()->*operation)(result.Out(), IID_KORIPrdObject);
  answer.object.Attach(result.Detach());
  return answer;
}

// Every item of a lent iterator; the end is a failure or an empty item.
void Drain(KORIPrdIterator* iterator, VeltraneNavigator::Objects& out) {
  // A call that failed may leave no iterator; accepting null lets the callers drain before they
  // return the code.
  if (!iterator) return;
  KORBaseUnknown_var item;
  // SUCCEEDED also accepts S_FALSE, so the item has to be tested as well.
  while (SUCCEEDED(iterator->Next(item)) && item) {
    out.push_back(item);
    // Emptied before the next call: if Next succeeded without setting the item, the old one would
    // be added again and the loop would not end.
    item.Clear();
  }
}

void FromList(const KORListValKORBaseUnknown_var& list, VeltraneNavigator::Objects& out) {
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i]);
}

}  // namespace

VeltraneAnswer VeltraneNavigator::Father(KORBaseUnknown* object) {
  return Ask(object, &KORIPrdObject::GetFatherProduct);
}

VeltraneAnswer VeltraneNavigator::Reference(KORBaseUnknown* object) {
  return Ask(object, &KORIPrdObject::GetReferenceObject);
}

VeltraneAnswer VeltraneNavigator::Root(KORBaseUnknown* object) {
  return Ask(object, &KORIPrdObject::GetRootFather);
}

VeltraneBoolean VeltraneNavigator::IsReference(KORBaseUnknown* object) {
  KORIPrdObject_var prd(object);
  if (!prd) return {};
  // Comparing with FALSE makes a bool of whatever non-zero value the adapter gives.
  return {true, prd->IsReference() != FALSE};
}

VeltraneBoolean VeltraneNavigator::IsRoot(KORBaseUnknown* object) {
  KORIPrdObject_var prd(object);
  if (!prd) return {};
  return {true, prd->IsRoot() != FALSE};
}

HRESULT VeltraneNavigator::Instances(KORBaseUnknown* object, Objects& instances) {
  KORIPrdObject_var prd(object);
  if (!prd) return E_NOINTERFACE;
  KORHeldRef<KORIPrdIterator> iterator;
  const HRESULT code = prd->GetAllInstances(iterator.Out(), IID_KORIPrdObject);
  Drain(iterator.Get(), instances);
  return code;
}

HRESULT VeltraneNavigator::Children(KORBaseUnknown* product, Objects& children) {
  KORIPLMProducts_var products(product);
  if (!products) return E_NOINTERFACE;
  KORHeldRef<KORIPrdIterator> iterator;
  const HRESULT code = products->Iterator(iterator.Out(), IID_KORIPrdObject, 0);
  Drain(iterator.Get(), children);
  return code;
}

HRESULT VeltraneNavigator::RepInstances(KORBaseUnknown* reference, Objects& repInstances) {
  KORIPLMRepInstances_var reps(reference);
  if (!reps) return E_NOINTERFACE;
  KORHeldRef<KORIPrdIterator> iterator;
  const HRESULT code = reps->GetRepInstancesIterator(iterator.Out());
  Drain(iterator.Get(), repInstances);
  return code;
}

HRESULT VeltraneNavigator::ChildCount(KORBaseUnknown* product, int& count) {
  KORIPLMProducts_var products(product);
  // On this way out count keeps the value that the caller gave it.
  if (!products) return E_NOINTERFACE;
  return products->Count(count);
}

HRESULT VeltraneNavigator::ChildrenReferences(KORBaseUnknown* product, Objects& references) {
  KORIPrdProductChildren_var children(product);
  if (!children) return E_NOINTERFACE;
  KORListValKORBaseUnknown_var list;
  const HRESULT code = children->GetAllChildrenReferences(list);
  FromList(list, references);
  return code;
}

HRESULT VeltraneNavigator::FirstInstances(KORBaseUnknown* product, Objects& instances) {
  KORIPrdProductChildren_var children(product);
  if (!children) return E_NOINTERFACE;
  KORListValKORBaseUnknown_var list;
  const HRESULT code = children->GetAllChildrenFirstInstances(list);
  FromList(list, instances);
  return code;
}

HRESULT VeltraneNavigator::Position(KORBaseUnknown* instance, KORMathTransformation& position) {
  KORIPLMNavEntityPosition_var entity(instance);
  // Without the interface position is left as the caller set it, so it means something only after
  // a success code.
  if (!entity) return E_NOINTERFACE;
  return entity->GetPosition(position);
}

HRESULT VeltraneNavigator::AbsolutePosition(KORBaseUnknown* instance,
                                            KORMathTransformation& position) {
  KORIPLMNavEntityPosition_var entity(instance);
  if (!entity) return E_NOINTERFACE;
  return entity->GetAbsPosition(position);
}
