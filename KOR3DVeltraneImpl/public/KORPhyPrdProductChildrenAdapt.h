// KORPhyPrdProductChildrenAdapt: the base class of the KORIPrdProductChildren extension
// of a reference or an instance. It walks the structure below the product through the
// KORIPrdObject and KORIPLMProducts answers of the component and its neighbours, and
// asks the component's product navigator for the visualised children.
//
// A derived class is installed as the extension and overrides what differs; the
// adapter calls its own operations through the virtual table. Stateless: every answer
// is read from the structure at the moment of the call. Lists are filled with one
// reference per element, owned by the caller's list; the iterator handed back carries
// one reference for the caller. Not thread-safe beyond what the host's objects are.
#pragma once

#include "KORBaseUnknown.h"
#include "KORIPLMProducts.h"
#include "KORIPrdProductChildren.h"
#include "KOROmxSet.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyPrdProductChildrenAdapt : public KORIPrdProductChildren {
 public:
  KORPhyPrdProductChildrenAdapt();
  ~KORPhyPrdProductChildrenAdapt() override;

  // iterator must be null (E_INVALIDARG). The navigator of the component is asked for
  // the visualised children of the product: a reference itself, or an instance's
  // father (none when it has no father). E_FAIL without navigator or iterator. A
  // component without KORIPrdObject is a broken installation: the process stops.
  HRESULT GetAllVisualizedChildren(KORIPrdIterator*& iterator, const IID& iid) override;
  // The base object of every distinct reference below the product at any depth (below
  // an instance's reference for an instance), each walked once. The list is emptied
  // first and stays empty on failure (E_FAIL).
  HRESULT GetAllChildrenReferences(KORListValKORBaseUnknown_var& references) override;
  // On a reference only (E_INVALIDARG, list untouched, otherwise): the instances
  // directly under the product, then those under each reference of this object's
  // GetAllChildrenReferences, in the reverse of its order. E_FAIL with an empty list
  // when a reference or its iterator cannot be had.
  HRESULT GetAllChildrenFirstInstances(KORListValKORBaseUnknown_var& instances) override;

 private:
  KORPhyPrdProductChildrenAdapt(const KORPhyPrdProductChildrenAdapt&) = delete;
  KORPhyPrdProductChildrenAdapt& operator=(const KORPhyPrdProductChildrenAdapt&) = delete;

  // The walk of GetAllChildrenReferences below products: the children of the reference
  // of products (products itself when it is a reference) enter visited on first
  // discovery and are walked at once, depth first. E_INVALIDARG for null products,
  // E_FAIL on any failure below. Its levels are kept on the heap, not on the call
  // stack: any depth of the structure is walked in bounded stack.
  static HRESULT RecGetAllChildrenReferences(KORIPLMProducts* products,
                                             KOROmxSet<KORBaseUnknown, com_manager>& visited);
};
