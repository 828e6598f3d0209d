// KORPSLinkIterator: the session's iterator over one list of a reference, read as it
// goes instead of copied: the objects under the reference (its instances, and then its
// representation instances when asked for) or the instances of the reference. Each
// object is queried for the iterator's interface when it is reached, and objects
// without it are left out.
//
// It yields what the list held when the iterator was made: the session only appends to
// its lists, and the iterator stops after the last object of that moment. It yields
// nothing more once the session is gone. A standalone object holding one reference on
// the reference. Not thread-safe.
#pragma once

#include "KORIPrdIterator.h"
#include "KORPSObject.h"

class KORPSLinkIterator : public KORIPrdIterator {
 public:
  // Over the objects under reference: its instances when instances is set, then its
  // representation instances when representations is set.
  static KORPSLinkIterator* Children(KORPSObject* reference, const IID& iid, bool instances,
                                     bool representations);
  // Over the instances of reference.
  static KORPSLinkIterator* Instances(KORPSObject* reference, const IID& iid);
  ~KORPSLinkIterator() override;

  // The next item into item; at the end item is emptied and the result is E_FAIL.
  HRESULT Next(KORBaseUnknown_var& item) override;
  // The next item with one reference for the caller; item must be null on entry. At
  // the end item stays null and the result is E_FAIL.
  HRESULT Next(KORBaseUnknown*& item) override;

 private:
  enum class List { Children, Instances };
  KORPSLinkIterator(KORPSObject* reference, List list, const IID& iid);
  // Starts a pass over the list, yielding objects of kind (any kind for the instances).
  void Start(KORPSKind kind) noexcept;
  // The next object's answer for the interface, one reference for the caller, or null.
  KORBaseUnknown* Advance();

  KORPSObject* _reference;  // one reference held
  List _list;
  IID _iid;
  KORPSObject* _last;  // the last object of the list when the iterator was made
  KORPSObject* _next = nullptr;
  KORPSKind _kind = KORPSKind::Instance;
  bool _representationsToCome = false;
};
