/*
 * Gives objects their reference count, interface queries, class checks and place in memory. An
 * object counts and answers for itself while _core is null; with a core set, counting, queries by
 * identifier and identity go to the core instead. Without a core, a query is settled by the class
 * chain that GetMetaObject returns. QueryInterface, GetImpl and IsEqual first consult
 * KORHostFaults, whose failure code ends the call early.
 */
#include "KORBaseUnknown.h"

#include <new>

#include "KORComponentCore.h"
#include "KORHostFaultHook.h"
#include "KORInterfaceImpl.h"
#include "KORMetaClass.h"
#include "KORObjectArena.h"
#include "KORRefCount.h"

const CLSID CLSID_KORBaseUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_KORBaseUnknown = CLSID_KORBaseUnknown;

// The count starts at 1, which belongs to the creator: whoever makes the object owes one Release
// and no AddRef.
KORBaseUnknown::KORBaseUnknown() : _core(nullptr), _ownRefs(1) { KORLiveObjects::Add(this); }

KORBaseUnknown::~KORBaseUnknown() { KORLiveObjects::Remove(this); }

// An object is made in an arena when one was placed for it (a session's objects and the
// extensions of components made in an arena), else on the heap; each goes back where
// it came from.
void* KORBaseUnknown::operator new(std::size_t size) {
  if (KORObjectArena* arena = KORObjectArena::TakePlacement())
    if (void* memory = KORObjectArena::Allocate(arena, size)) return memory;
  // Reached when no arena was placed, and also when the placed arena had no memory to give.
  return ::operator new(size);
}
void KORBaseUnknown::operator delete(void* memory) noexcept {
  // A true answer from Free means that an arena took the memory back, so it must not reach the
  // global delete as well.
  if (!memory || KORObjectArena::Free(memory)) return;
  ::operator delete(memory);
}

HRESULT KORBaseUnknown::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  HRESULT planned = KORHostFaults::Enter("QueryInterface");
  *out = nullptr;
  // By now *out is null, so a planned failure leaves the caller no stale pointer and no reference
  // to release.
  if (FAILED(planned)) return planned;
  if (_core) return _core->Query(iid, out);
  KORMetaClass* meta = GetMetaObject();
  // Accepts the object's own class and each ancestor, and hands out the same address for all of
  // them with one added reference.
  if (iid == CLSID_KORBaseUnknown || (meta && meta->IsAKindOf(iid))) {
    AddRef();
    *out = this;
    return S_OK;
  }
  return E_NOINTERFACE;
}

unsigned long KORBaseUnknown::AddRef() {
  if (_core) return _core->AddRef();
  return KORRefCount::Increment(_ownRefs);
}

unsigned long KORBaseUnknown::Release() {
  if (_core) return _core->Release();
  // The count is kept in a local because _ownRefs is gone once the object has deleted itself.
  const unsigned long left = KORRefCount::Decrement(_ownRefs);
  if (left == 0) delete this;
  return left;
}

HRESULT KORBaseUnknown::GetTypeInfoCount(unsigned int* count) {
  if (count) *count = 0;
  return E_NOTIMPL;
}
HRESULT KORBaseUnknown::GetTypeInfo(unsigned int, unsigned long, KORDispatchTypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT KORBaseUnknown::GetIDsOfNames(const IID&, KORDispatchChar**, unsigned int, unsigned long,
                                      long*) {
  return E_NOTIMPL;
}
HRESULT KORBaseUnknown::Invoke(long, const IID&, unsigned long, unsigned short, KORDispatchParams*,
                               KORDispatchVariant*, KORDispatchException*, unsigned int*) {
  return E_NOTIMPL;
}

KORBaseUnknown* KORBaseUnknown::QueryInterface(const char* interfaceName) const {
  IID iid;
  if (!interfaceName || !KORInterfaceNames::Find(interfaceName, iid)) return nullptr;
  void* out = nullptr;
  if (FAILED(const_cast<KORBaseUnknown*>(this)->QueryInterface(iid, &out)) || !out) return nullptr;
  // The named query lends its answer: the component keeps the object alive.
  KORBaseUnknown* object = static_cast<KORBaseUnknown*>(out);
  // Without a core the count goes from 1 to 2 in the query and back to 1 here, so the caller must
  // not Release the result.
  object->Release();
  return object;
}

KORMetaClass* KORBaseUnknown::MetaObject() {
  // Made on the first call and shared afterwards; the null parent makes this class the end of
  // every chain that reaches it.
  static KORMetaClass* const meta =
      KORRegisterInterfaceMeta("KORBaseUnknown", CLSID_KORBaseUnknown, nullptr);
  return meta;
}

KORMetaClass* KORBaseUnknown::GetMetaObject() const { return MetaObject(); }
const char* KORBaseUnknown::IsA() const { return GetMetaObject()->IsA(); }
int KORBaseUnknown::IsAKindOf(const char* className) const {
  return className && GetMetaObject()->IsAKindOf(className);
}

// Only level 0 has an answer. The pointer is lent: no reference is added for the caller.
KORBaseUnknown* KORBaseUnknown::GetImpl(int level) const {
  HRESULT planned = KORHostFaults::Enter("GetImpl");
  if (FAILED(planned) || level != 0) return nullptr;
  return const_cast<KORBaseUnknown*>(BaseObjectNoCall());
}

const KORBaseUnknown* KORBaseUnknown::BaseObjectNoCall() const noexcept {
  return _core ? _core->Base() : this;
}

int KORBaseUnknown::IsNull() const { return 0; }

int KORBaseUnknown::IsEqual(const KORBaseUnknown* other) const {
  HRESULT planned = KORHostFaults::Enter("IsEqual");
  if (FAILED(planned) || !other) return 0;
  // Compares base objects rather than addresses, so two different objects whose cores give the
  // same Base are equal.
  return BaseObjectNoCall() == other->BaseObjectNoCall();
}

void KORBaseUnknown::ChangeComponentState(int, int, const KORBaseUnknown*) {}
