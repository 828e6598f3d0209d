// KORIPrdNavigator: iterators over the instances around a product-structure object.
// Each operation hands back a new iterator owned by the caller, or null when it cannot
// make one. An iterator walks a snapshot taken when it was made: each item is an
// instance queried for the iid passed; instances that lack that interface are left out.
//
// What the session's navigator yields, by the kind of object it is asked on:
// - IterateAllInstances: on a reference, the instances of that reference; on an
//   instance, the instances of the reference it instantiates (itself included).
// - IterateAllInstancesInContexts: those of IterateAllInstances whose father reference
//   is one of the contexts or lies below one of them.
// - IterateVisualizedChildren: the instances directly under each listed product (a
//   reference, or the reference of a listed instance), in the list's order.
#pragma once

#include "KORIPrdIterator.h"
#include "KORInterface.h"
#include "KORListVal.h"

KOR_DECLARE_IID(KORIPrdNavigator);

class KOR_HOST_API KORIPrdNavigator : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPrdNavigator)
  virtual KORIPrdIterator* IterateAllInstances(const IID& iid) = 0;
  // contexts is lent and read only; mode and filter are reserved (pass 1 and null).
  virtual KORIPrdIterator* IterateAllInstancesInContexts(const IID& iid,
                                                         KORListValKORBaseUnknown_var* contexts,
                                                         int mode, void* filter) = 0;
  virtual KORIPrdIterator* IterateVisualizedChildren(const IID& iid,
                                                     KORListValKORBaseUnknown_var& products) = 0;
};

KOR_DECLARE_HANDLE(KORIPrdNavigator);
