/*
 * Gives the session's services their uncounted component queries. EntityOf and MakeIterator both
 * build on Query, which sets its output to null first, so a failed query never leaves an old
 * pointer behind.
 */
#include "KORPSLinks.h"

#include "KORComponentQuery.h"
#include "KORPSPrdIterator.h"

HRESULT KORPSLinks::Query(const KORBaseUnknown* object, const IID& iid, KORBaseUnknown*& out) {
  out = nullptr;
  void* found = nullptr;
  HRESULT hr = KORQueryComponent(object, iid, &found);
  if (SUCCEEDED(hr)) out = static_cast<KORBaseUnknown*>(found);
  return hr;
}

HRESULT KORPSLinks::EntityOf(const KORPSObject* target, KORIPLMClientCoreEntity*& entity) {
  if (entity) return E_INVALIDARG;
  if (!target) return E_FAIL;
  KORBaseUnknown* found = nullptr;
  HRESULT hr = Query(target, IID_KORIPLMClientCoreEntity, found);
  // The downcast relies on the query having asked for exactly this interface; after a failure
  // found is null and entity stays null.
  entity = static_cast<KORIPLMClientCoreEntity*>(found);
  return hr;
}

KORIPrdIterator* KORPSLinks::MakeIterator(const std::vector<KORPSObject*>& objects,
                                          const IID& iid) {
  std::vector<KORBaseUnknown_var> items;
  items.reserve(objects.size());
  for (const KORPSObject* object : objects) {
    KORBaseUnknown* found = nullptr;
    // All queries run here, before the iterator exists; three objects of which one lacks the
    // interface give two items.
    if (SUCCEEDED(Query(object, iid, found)) && found) items.emplace_back(KORAttach, found);
  }
  return new KORPSPrdIterator(std::move(items), iid);
}
