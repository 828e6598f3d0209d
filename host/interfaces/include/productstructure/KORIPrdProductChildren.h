// KORIPrdProductChildren: the children of a product at every depth: the distinct
// references below it, the instances under it and under them, and its visualised
// children. Lists are filled with one reference per element, owned by the list; an
// iterator handed back carries one reference for the caller.
#pragma once

#include "KORInterface.h"
#include "KORListVal.h"

class KORIPrdIterator;

KOR_DECLARE_IID(KORIPrdProductChildren);

class KOR_HOST_API KORIPrdProductChildren : public KORBaseUnknown {
  KOR_DECLARE_INTERFACE(KORIPrdProductChildren)
  // An iterator over the visualised children, each queried for iid; iterator must be
  // null on entry.
  virtual HRESULT GetAllVisualizedChildren(KORIPrdIterator*& iterator, const IID& iid) = 0;
  // Every distinct reference below the product, as base objects.
  virtual HRESULT GetAllChildrenReferences(KORListValKORBaseUnknown_var& references) = 0;
  // The instances directly under the product and under each reference below it.
  virtual HRESULT GetAllChildrenFirstInstances(KORListValKORBaseUnknown_var& instances) = 0;
};

KOR_DECLARE_HANDLE(KORIPrdProductChildren);
