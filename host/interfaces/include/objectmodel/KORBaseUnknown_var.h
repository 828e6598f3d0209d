// Handles: each owns at most one reference to an object.
//
//   KORIPrdObject_var object(component);   // queries KORIPrdObject; empty if unsupported
//   if (!object) return E_FAIL;
//   object->IsReference();                  // an empty handle raises KORHostError
//
// Assigning a raw pointer to an interface handle queries that interface (__CastTo);
// assigning through a KORBaseUnknown_var reference does the same, since __CastTo is
// virtual. One verb per ownership move, each spelled out at the call site:
//
//   KORIType_var kept(KORRetain, type);      // adds one reference, no query
//   KORIType_var taken(KORAttach, created);  // takes over created's reference
//   KORIType_var moved(std::move(kept));     // hands the reference over: no traffic
//   created = taken.Detach();                // hands the reference out
//   taken.CopyTo(out);                       // out gets one more reference
//
// Handles are not thread-safe.
#pragma once

#include <utility>

#include "KORBaseUnknown.h"
#include "KORHostError.h"

// Tag of the constructors that take over the reference a pointer carries.
struct KORAttachTag {};
constexpr KORAttachTag KORAttach{};

// Tag of the constructors that keep a pointer the caller lends: they add one reference
// and do not query the object, so the pointer must already be of the handle's
// interface.
struct KORRetainTag {};
constexpr KORRetainTag KORRetain{};

// A handle that owns one reference of a KORBaseUnknown, released when the handle goes.
class KOR_HOST_API KORBaseUnknown_var {
 public:
  KORBaseUnknown_var() noexcept : _ptr(nullptr) {}
  KORBaseUnknown_var(KORBaseUnknown* object) : _ptr(object) {  // adds a reference
    if (_ptr) _ptr->AddRef();
  }
  KORBaseUnknown_var(KORAttachTag, KORBaseUnknown* object) noexcept : _ptr(object) {}
  KORBaseUnknown_var(KORRetainTag, KORBaseUnknown* object) noexcept : _ptr(object) {
    if (_ptr) _ptr->AddRef();
  }
  KORBaseUnknown_var(const KORBaseUnknown_var& other) : _ptr(other._ptr) {
    if (_ptr) _ptr->AddRef();
  }
  // Takes other's reference over and leaves other empty: no AddRef, no Release.
  KORBaseUnknown_var(KORBaseUnknown_var&& other) noexcept : _ptr(other.Detach()) {}
  virtual ~KORBaseUnknown_var() { Clear(); }

  KORBaseUnknown_var& operator=(KORBaseUnknown* object);
  KORBaseUnknown_var& operator=(const KORBaseUnknown_var& other);
  // Takes other's reference over when this handle accepts any object (a plain handle);
  // an interface handle reached through this base casts what other holds instead.
  KORBaseUnknown_var& operator=(KORBaseUnknown_var&& other);

  KORBaseUnknown* operator->() const;  // raises KORHostError when empty
  operator KORBaseUnknown*() const noexcept { return _ptr; }
  int operator!() const noexcept { return _ptr == nullptr; }

  // Takes over the reference that object carries; releases what was held.
  void Attach(KORBaseUnknown* object) noexcept;
  // Hands the held reference out and leaves the handle empty.
  KORBaseUnknown* Detach() noexcept { return std::exchange(_ptr, nullptr); }
  // Copies the held pointer to an out pointer with one added reference.
  void CopyTo(KORBaseUnknown*& out) const {
    out = _ptr;
    if (_ptr) _ptr->AddRef();
  }
  void Clear() noexcept {
    if (KORBaseUnknown* old = std::exchange(_ptr, nullptr)) old->Release();
  }
  // Takes over the reference that object carries, which a query for iid gave: a handle
  // of that interface (and the plain handle) holds it as it is, without querying it
  // again; a handle of another interface queries it as assignment does and lets go of
  // object. Releases what was held.
  void AttachQueried(KORBaseUnknown* object, const IID& iid);

  // Identity of the components behind two pointers; two nulls are equal.
  static int equal_to(const KORBaseUnknown* a, const KORBaseUnknown* b) noexcept;
  // Both objects agree, each through IsEqual, that they stand for the same component.
  static int equal_to_symmetric(const KORBaseUnknown* a, const KORBaseUnknown* b);

 protected:
  // Holds object (one added reference) after the conversion proper to the handle's
  // interface; the plain handle keeps the object as it is.
  virtual void __CastTo(KORBaseUnknown* object);
  // Moves other's object into this handle; other is left empty.
  virtual void __MoveFrom(KORBaseUnknown_var& other);
  // Replaces the held pointer by one that already carries its reference.
  void Reset(KORBaseUnknown* owned) noexcept {
    if (KORBaseUnknown* old = std::exchange(_ptr, owned)) old->Release();
  }
  virtual const char* InterfaceName() const noexcept;
  // Whether an object of interface iid may be held as it is; the plain handle holds any.
  virtual bool Holds(const IID& iid) const noexcept;

  KORBaseUnknown* _ptr;
};

inline int operator==(const KORBaseUnknown_var& a, const KORBaseUnknown_var& b) noexcept {
  return KORBaseUnknown_var::equal_to(a, b);
}
inline int operator!=(const KORBaseUnknown_var& a, const KORBaseUnknown_var& b) noexcept {
  return !KORBaseUnknown_var::equal_to(a, b);
}

// The handle of interface I: casts on assignment through QueryInterface(I's IID).
template <class I>
class KORVar : public KORBaseUnknown_var {
 public:
  KORVar() noexcept = default;
  KORVar(KORBaseUnknown* object) { __CastTo(object); }
  KORVar(KORAttachTag, I* object) noexcept : KORBaseUnknown_var(KORAttach, object) {}
  KORVar(KORRetainTag, I* object) noexcept : KORBaseUnknown_var(KORRetain, object) {}
  KORVar(const KORVar& other) : KORBaseUnknown_var(other) {}
  KORVar(KORVar&& other) noexcept : KORBaseUnknown_var(std::move(other)) {}
  KORVar(const KORBaseUnknown_var& other) { __CastTo(other); }
  ~KORVar() override = default;

  KORVar& operator=(KORBaseUnknown* object) {
    __CastTo(object);
    return *this;
  }
  KORVar& operator=(const KORVar& other) {
    KORBaseUnknown_var::operator=(static_cast<const KORBaseUnknown_var&>(other));
    return *this;
  }
  KORVar& operator=(KORVar&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  KORVar& operator=(const KORBaseUnknown_var& other) {
    __CastTo(other);
    return *this;
  }

  I* operator->() const {
    if (!_ptr) ThrowErrorNullVar(I::InterfaceName());
    return static_cast<I*>(_ptr);
  }
  operator I*() const noexcept { return static_cast<I*>(_ptr); }
  I* Get() const noexcept { return static_cast<I*>(_ptr); }
  void Attach(I* object) noexcept { KORBaseUnknown_var::Attach(object); }
  I* Detach() noexcept { return static_cast<I*>(KORBaseUnknown_var::Detach()); }

 protected:
  void __CastTo(KORBaseUnknown* object) override {
    KORBaseUnknown* queried = nullptr;
    if (object) {
      void* out = nullptr;
      if (SUCCEEDED(object->QueryInterface(I::ClassId(), &out)))
        queried = static_cast<KORBaseUnknown*>(out);
    }
    Reset(queried);
  }
  // A handle of another type may hold an object of another interface: cast it.
  void __MoveFrom(KORBaseUnknown_var& other) override {
    __CastTo(other);
    other.Clear();
  }
  const char* InterfaceName() const noexcept override { return I::InterfaceName(); }
  bool Holds(const IID& iid) const noexcept override { return iid == I::ClassId(); }
};

// Holds a pointer received through an out parameter and releases it at scope end:
//
//   KORHeldRef<KORIPLMClientCoreEntity> father;
//   HRESULT hr = instance->GetFatherEntity(father.Out());
template <class T>
class KORHeldRef {
 public:
  KORHeldRef() noexcept = default;
  explicit KORHeldRef(KORAttachTag, T* owned) noexcept : _ptr(owned) {}
  KORHeldRef(const KORHeldRef&) = delete;
  KORHeldRef& operator=(const KORHeldRef&) = delete;
  ~KORHeldRef() { Clear(); }

  // The slot for an out parameter; whatever was held is released first.
  T*& Out() noexcept {
    Clear();
    return _ptr;
  }
  // The held pointer as a slot lent to a callee that may take the reference over (and
  // clear the slot) or leave it; whatever the slot holds afterwards is released here.
  T*& Slot() noexcept { return _ptr; }
  T* Get() const noexcept { return _ptr; }
  T* operator->() const {
    if (!_ptr) ThrowErrorNullVar("KORHeldRef");
    return _ptr;
  }
  int operator!() const noexcept { return _ptr == nullptr; }
  T* Detach() noexcept { return std::exchange(_ptr, nullptr); }
  void Clear() noexcept {
    if (T* old = std::exchange(_ptr, nullptr)) old->Release();
  }

 private:
  T* _ptr = nullptr;
};
