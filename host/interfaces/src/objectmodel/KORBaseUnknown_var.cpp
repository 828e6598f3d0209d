#include "KORBaseUnknown_var.h"

KORBaseUnknown_var::KORBaseUnknown_var(KORBaseUnknown* object) : _ptr(object) {
  if (_ptr) _ptr->AddRef();
}

KORBaseUnknown_var::KORBaseUnknown_var(const KORBaseUnknown_var& other) : _ptr(other._ptr) {
  if (_ptr) _ptr->AddRef();
}

KORBaseUnknown_var::~KORBaseUnknown_var() { Clear(); }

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

void KORBaseUnknown_var::CopyTo(KORBaseUnknown*& out) const {
  out = _ptr;
  if (_ptr) _ptr->AddRef();
}

void KORBaseUnknown_var::Clear() noexcept {
  if (KORBaseUnknown* old = std::exchange(_ptr, nullptr)) old->Release();
}

void KORBaseUnknown_var::AttachQueried(KORBaseUnknown* object, const IID& iid) {
  if (Holds(iid)) {
    Reset(object);
    return;
  }
  KORBaseUnknown_var taken(KORAttach, object);  // let go of once cast
  __CastTo(object);
}

bool KORBaseUnknown_var::Holds(const IID&) const noexcept { return true; }

void KORBaseUnknown_var::__CastTo(KORBaseUnknown* object) {
  if (object) object->AddRef();
  Reset(object);
}

void KORBaseUnknown_var::__MoveFrom(KORBaseUnknown_var& other) { Reset(other.Detach()); }

void KORBaseUnknown_var::Reset(KORBaseUnknown* owned) noexcept {
  if (KORBaseUnknown* old = std::exchange(_ptr, owned)) old->Release();
}

const char* KORBaseUnknown_var::InterfaceName() const noexcept { return "KORBaseUnknown"; }

int KORBaseUnknown_var::equal_to(const KORBaseUnknown* a, const KORBaseUnknown* b) noexcept {
  if (!a || !b) return a == b;
  return a->BaseObjectNoCall() == b->BaseObjectNoCall();
}

int KORBaseUnknown_var::equal_to_symmetric(const KORBaseUnknown* a, const KORBaseUnknown* b) {
  if (!a || !b) return a == b;
  return a->IsEqual(b) && b->IsEqual(a);
}
