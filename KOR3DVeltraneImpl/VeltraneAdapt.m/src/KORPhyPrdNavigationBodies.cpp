/*
 * Holds the non-template bodies of the product-structure adapters: the query of the adapter itself
 * and the two iterators obtained from its KORIPrdNavigator.
 */
#include "KORPhyPrdNavigationBodies.h"

#include "KORIPrdNavigator.h"

namespace KORPhyPrdNavigationBodies {

HRESULT QueryThis(KORBaseUnknown& adapter, KORBaseUnknown*& out, const IID& iid) {
  void* queried = out;
  const HRESULT hr = adapter.QueryInterface(iid, &queried);
  out = static_cast<KORBaseUnknown*>(queried);
  return hr;
}

HRESULT AllInstances(KORBaseUnknown& adapter, KORIPrdIterator*& iterator, const IID& iid) {
  // A pointer already set is refused, since overwriting it would lose the reference it may hold.
  if (iterator) return E_INVALIDARG;
  KORIPrdNavigator_var navigator(&adapter);
  if (!navigator) return E_FAIL;
  iterator = navigator->IterateAllInstances(iid);
  // The navigator gives no code here, so success is judged by the pointer alone.
  return iterator ? S_OK : E_FAIL;
}

HRESULT AllInstancesInContexts(KORBaseUnknown& adapter, KORListValKORBaseUnknown_var* contexts,
                               KORIPrdIterator*& iterator, const IID& iid) {
  if (!contexts || iterator) return E_INVALIDARG;
  KORIPrdNavigator_var navigator(&adapter);
  if (!navigator) return E_FAIL;
  iterator = navigator->IterateAllInstancesInContexts(iid, contexts, 1, nullptr);
  return iterator ? S_OK : E_FAIL;
}

}  // namespace KORPhyPrdNavigationBodies
