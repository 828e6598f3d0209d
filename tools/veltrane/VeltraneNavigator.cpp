/*
 * Puts questions to a component by asking it for one interface per question and running a small
 * lambda on that interface through VeltraneAsk. Single objects and flags go through ObjectOf and
 * FlagOf, which take the KORIPrdObject method to call as a member pointer; iterators and lists are
 * copied into the caller's vector by Drained and Listed. Most functions hand the result code back
 * for the caller to judge. ReferenceOf and PositionOf build on Reference and Position and turn a
 * refusal into a VeltraneError. No state is kept between calls.
 */
#include "VeltraneNavigator.h"

#include <utility>

#include "KORIPLMNavEntityPosition.h"
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORIPrdProductChildren.h"
#include "VeltraneAsk.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"

namespace {

using Operation = HRESULT (KORIPrdObject::*)(KORBaseUnknown*&, const IID&);
using Flag = KORBoolean (KORIPrdObject::*)();

// The lambda fills answer.object while VeltraneAsk's return value becomes the code, so when the
// lambda does not run the object stays empty.
VeltraneAnswer ObjectOf(KORBaseUnknown* object, Operation operation) {
  VeltraneAnswer answer;
  answer.code = VeltraneAsk<KORIPrdObject>(object, [&](KORIPrdObject& prd) {
    KORHeldRef<KORBaseUnknown> result;
    const HRESULT code = (prd.*operation)(result.Out(), IID_KORIPrdObject);
    // Detach gives up the reference that Attach takes over, so the object is held once, by the
    // answer.
    answer.object.Attach(result.Detach());
    return code;
  });
  return answer;
}

// The code is dropped because known already carries it: only the lambda sets it, so an object
// without the interface keeps the default, false for both members.
VeltraneBoolean FlagOf(KORBaseUnknown* object, Flag flag) {
  VeltraneBoolean answer;
  (void)VeltraneAsk<KORIPrdObject>(object, [&](KORIPrdObject& prd) {
    answer = {true, (prd.*flag)() != FALSE};
    return S_OK;
  });
  return answer;
}

// Every item of the iterator that a call handed out (the end is a failure or an empty
// item), and the call's code.
HRESULT Drained(HRESULT code, const KORHeldRef<KORIPrdIterator>& iterator,
                VeltraneNavigator::Objects& out) {
  // Without an iterator there is nothing to walk, and out stays as the caller passed it. Items are
  // appended, never cleared first.
  if (!iterator) return code;
  KORBaseUnknown_var item;
  while (SUCCEEDED(iterator->Next(item)) && item) {
    out.push_back(item);
    // Emptied before the next call, so that a Next that succeeds without giving an item ends the
    // loop instead of repeating the last one.
    item.Clear();
  }
  return code;
}

// Every item of the list that a call filled, and the call's code.
HRESULT Listed(HRESULT code, const KORListValKORBaseUnknown_var& list,
               VeltraneNavigator::Objects& out) {
  // The host's lists count from 1: three items are list[1] to list[3].
  for (int i = 1; i <= list.Size(); ++i) out.push_back(list[i]);
  return code;
}

}  // namespace

VeltraneAnswer VeltraneNavigator::Father(KORBaseUnknown* object) {
  return ObjectOf(object, &KORIPrdObject::GetFatherProduct);
}

VeltraneAnswer VeltraneNavigator::Reference(KORBaseUnknown* object) {
  return ObjectOf(object, &KORIPrdObject::GetReferenceObject);
}

VeltraneAnswer VeltraneNavigator::Root(KORBaseUnknown* object) {
  return ObjectOf(object, &KORIPrdObject::GetRootFather);
}

VeltraneBoolean VeltraneNavigator::IsReference(KORBaseUnknown* object) {
  return FlagOf(object, &KORIPrdObject::IsReference);
}

VeltraneBoolean VeltraneNavigator::IsRoot(KORBaseUnknown* object) {
  return FlagOf(object, &KORIPrdObject::IsRoot);
}

HRESULT VeltraneNavigator::Instances(KORBaseUnknown* object, Objects& instances) {
  return VeltraneAsk<KORIPrdObject>(object, [&](KORIPrdObject& prd) {
    KORHeldRef<KORIPrdIterator> iterator;
    // The iterator is passed by reference, so Drained sees what the call stored in it, whichever
    // argument is evaluated first.
    return Drained(prd.GetAllInstances(iterator.Out(), IID_KORIPrdObject), iterator, instances);
  });
}

HRESULT VeltraneNavigator::Children(KORBaseUnknown* product, Objects& children) {
  return VeltraneAsk<KORIPLMProducts>(product, [&](KORIPLMProducts& products) {
    KORHeldRef<KORIPrdIterator> iterator;
    return Drained(products.Iterator(iterator.Out(), IID_KORIPrdObject, 0), iterator, children);
  });
}

HRESULT VeltraneNavigator::RepInstances(KORBaseUnknown* reference, Objects& repInstances) {
  return VeltraneAsk<KORIPLMRepInstances>(reference, [&](KORIPLMRepInstances& reps) {
    KORHeldRef<KORIPrdIterator> iterator;
    return Drained(reps.GetRepInstancesIterator(iterator.Out()), iterator, repInstances);
  });
}

// Only the adapter writes count, so test the code before using it.
HRESULT VeltraneNavigator::ChildCount(KORBaseUnknown* product, int& count) {
  return VeltraneAsk<KORIPLMProducts>(
      product, [&](KORIPLMProducts& products) { return products.Count(count); });
}

HRESULT VeltraneNavigator::ChildrenReferences(KORBaseUnknown* product, Objects& references) {
  return VeltraneAsk<KORIPrdProductChildren>(product, [&](KORIPrdProductChildren& children) {
    KORListValKORBaseUnknown_var list;
    return Listed(children.GetAllChildrenReferences(list), list, references);
  });
}

HRESULT VeltraneNavigator::FirstInstances(KORBaseUnknown* product, Objects& instances) {
  return VeltraneAsk<KORIPrdProductChildren>(product, [&](KORIPrdProductChildren& children) {
    KORListValKORBaseUnknown_var list;
    return Listed(children.GetAllChildrenFirstInstances(list), list, instances);
  });
}

HRESULT VeltraneNavigator::Position(KORBaseUnknown* instance, KORMathTransformation& position) {
  return VeltraneAsk<KORIPLMNavEntityPosition>(
      instance, [&](KORIPLMNavEntityPosition& entity) { return entity.GetPosition(position); });
}

HRESULT VeltraneNavigator::AbsolutePosition(KORBaseUnknown* instance,
                                            KORMathTransformation& position) {
  return VeltraneAsk<KORIPLMNavEntityPosition>(
      instance, [&](KORIPLMNavEntityPosition& entity) { return entity.GetAbsPosition(position); });
}

KORBaseUnknown_var VeltraneNavigator::ReferenceOf(KORBaseUnknown* instance) {
  VeltraneAnswer reference = Reference(instance);
  // A success code without an object is refused too, so callers always get a non-empty handle.
  if (FAILED(reference.code) || !reference.object)
    throw VeltraneError::Refused(VeltraneFormat::Id(instance), "GetReferenceObject",
                                 reference.code);
  // A member of a local is not moved implicitly; std::move spares a copy of the handle.
  return std::move(reference.object);
}

KORMathTransformation VeltraneNavigator::PositionOf(KORBaseUnknown* instance) {
  KORMathTransformation position;
  const HRESULT code = Position(instance, position);
  if (FAILED(code)) throw VeltraneError::Refused(VeltraneFormat::Id(instance), "GetPosition", code);
  return position;
}
