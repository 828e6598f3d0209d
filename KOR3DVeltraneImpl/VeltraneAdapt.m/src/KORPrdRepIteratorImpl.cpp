#include "KORPrdRepIteratorImpl.h"

#include <atomic>

#include "KORIPrdObject.h"
#include "KORMetaClass.h"

namespace {
// Null until the first accessor call, then fixed for the life of the process.
std::atomic<KORMetaClass*> g_metaClass{nullptr};
}  // namespace

KORPrdRepIteratorImpl::KORPrdRepIteratorImpl(PLMIIterator* iterator) : _iterator(iterator) {
  if (_iterator) _iterator->AddRef();
}

KORPrdRepIteratorImpl::~KORPrdRepIteratorImpl() {
  if (PLMIIterator* iterator = _iterator) {
    // Cleared before Release, so that code re-entered from it finds no iterator here.
    _iterator = nullptr;
    iterator->Release();
  }
}

KORMetaClass* KORPrdRepIteratorImpl::MetaObject() {
  KORMetaClass* meta = g_metaClass.load(std::memory_order_acquire);
  if (meta) return meta;
  // Double check under the object-model guard, so that concurrent first uses create
  // the meta-class once; the guard is released even when the host raises its error.
  vrk::internal::om_guard guard;
  // Relaxed order is enough here, since the store below happens under the same guard.
  meta = g_metaClass.load(std::memory_order_relaxed);
  if (!meta) {
    meta = vrk::internal::fct_RetrieveMetaObject(
        "KORPrdRepIteratorImpl", TypeOfClass_Implementation, KORIPrdIterator::MetaObject(),
        "KORnull", "KOR3DVeltraneImpl", sizeof(KORPrdRepIteratorImpl));
    g_metaClass.store(meta, std::memory_order_release);
  }
  return meta;
}

KORMetaClass* KORPrdRepIteratorImpl::GetMetaObject() const { return MetaObject(); }

const IID& KORPrdRepIteratorImpl::ClassId() { return MetaObject()->GetClassId(); }

const char* KORPrdRepIteratorImpl::ClassName() { return MetaObject()->IsA(); }

const char* KORPrdRepIteratorImpl::IsA() const { return ClassName(); }

int KORPrdRepIteratorImpl::IsAKindOf(const char* name) const {
  return MetaObject()->IsAKindOf(name);
}

KORBaseUnknown* KORPrdRepIteratorImpl::CreateItself() { return nullptr; }

HRESULT KORPrdRepIteratorImpl::Next(KORBaseUnknown_var& item) {
  if (!_iterator) return E_FAIL;
  KORBaseUnknown_var next;
  HRESULT hr = _iterator->NextAsHandle(next);
  // On a failure or an empty element item keeps its earlier value, so a loop that tests item must
  // clear it before each call.
  if (SUCCEEDED(hr) && !!next) {
    KORIPrdObject_var object(next);
    if (!!object)
      item = object;
    else
      item = next;
  }
  return hr;
}

HRESULT KORPrdRepIteratorImpl::Next(KORBaseUnknown*& item) {
  if (!_iterator) return E_FAIL;
  // The pointer form hands the element over as it comes, without the KORIPrdObject conversion.
  return _iterator->NextAsPointer(item);
}

IUnknown* CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl(KORBaseUnknown* first,
                                                        KORBaseUnknown* second) {
  return ToCreateBOA(first, second, KORPrdRepIteratorImpl::MetaObject(), IID_KORIPrdIterator,
                     &KORPrdRepIteratorImpl::CreateItself);
}
