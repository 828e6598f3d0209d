/*
 * An owning handle for a KORBaseUnknown pointer. Plain and copy assignment go through __CastTo,
 * which adds a reference, while Attach, AttachQueried and move assignment take over one that
 * already exists.
 */
#include "KORBaseUnknown_var.h"

KORBaseUnknown_var& KORBaseUnknown_var::operator=(KORBaseUnknown* object) {
  __CastTo(object);
  return *this;
}

KORBaseUnknown_var& KORBaseUnknown_var::operator=(const KORBaseUnknown_var& other) {
  if (this != &other) __CastTo(other._ptr);
  return *this;
}

KORBaseUnknown_var& KORBaseUnknown_var::operator=(KORBaseUnknown_var&& other) {
  if (this != &other) __MoveFrom(other);
  return *this;
}

KORBaseUnknown* KORBaseUnknown_var::operator->() const {
  if (!_ptr) ThrowErrorNullVar(InterfaceName());
  return _ptr;
}

void KORBaseUnknown_var::Attach(KORBaseUnknown* object) noexcept { Reset(object); }

void KORBaseUnknown_var::AttachQueried(KORBaseUnknown* object, const IID& iid) {
  // Holds answers true here, so the queried pointer and its reference are adopted as they are.
  if (Holds(iid)) {
    Reset(object);
    return;
  }
  KORBaseUnknown_var taken(KORAttach, object);  // let go of once cast
  __CastTo(object);
}

bool KORBaseUnknown_var::Holds(const IID&) const noexcept { return true; }

void KORBaseUnknown_var::__CastTo(KORBaseUnknown* object) {
  // The reference is added before Reset, so assigning the pointer already held cannot let its
  // count reach zero.
  if (object) object->AddRef();
  Reset(object);
}

void KORBaseUnknown_var::__MoveFrom(KORBaseUnknown_var& other) { Reset(other.Detach()); }

const char* KORBaseUnknown_var::InterfaceName() const noexcept { return "KORBaseUnknown"; }

int KORBaseUnknown_var::equal_to(const KORBaseUnknown* a, const KORBaseUnknown* b) noexcept {
  if (!a || !b) return a == b;
  return a->BaseObjectNoCall() == b->BaseObjectNoCall();
}

int KORBaseUnknown_var::equal_to_symmetric(const KORBaseUnknown* a, const KORBaseUnknown* b) {
  if (!a || !b) return a == b;
  // Both objects must agree through IsEqual, whereas equal_to compares base objects without
  // calling it.
  return a->IsEqual(b) && b->IsEqual(a);
}
