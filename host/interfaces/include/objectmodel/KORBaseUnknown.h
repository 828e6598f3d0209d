// KORBaseUnknown: the root of every object of the host's object model.
//
// Its sixteen virtual operations keep the slot order of the host's binary interface:
// the three of IUnknown, the four of IDispatch, the named query, the destructor,
// then the meta-class and identity operations. Interfaces append their own.
//
// An object is either standalone (it counts its own references) or part of a
// component: the component's base object or one of its extensions. The parts of a
// component share one reference count, answer QueryInterface for every interface of
// the component, and yield the base object from GetImpl(0) and for
// CLSID_KORBaseUnknown. Objects are not thread-safe; reference counting is.
#pragma once

#include <atomic>
#include <cstddef>

#include "KORTypes.h"

class KORMetaClass;
class KORComponentCore;

class KOR_HOST_API IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
  virtual unsigned long AddRef() = 0;
  virtual unsigned long Release() = 0;

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) = default;
  IUnknown& operator=(const IUnknown&) = default;
  ~IUnknown() = default;
};

class KOR_HOST_API IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(unsigned int* count) = 0;
  virtual HRESULT GetTypeInfo(unsigned int index, unsigned long locale, void** info) = 0;
  virtual HRESULT GetIDsOfNames(const IID& iid, char** names, unsigned int count,
                                unsigned long locale, long* ids) = 0;
  virtual HRESULT Invoke(long member, const IID& iid, unsigned long locale, unsigned short flags,
                         void* params, void* result, void* exception, unsigned int* argError) = 0;

 protected:
  IDispatch() = default;
  IDispatch(const IDispatch&) = default;
  IDispatch& operator=(const IDispatch&) = default;
  ~IDispatch() = default;
};

class KOR_HOST_API KORBaseUnknown : public IDispatch {
 public:
  KORBaseUnknown();
  KORBaseUnknown(const KORBaseUnknown&) = delete;
  KORBaseUnknown& operator=(const KORBaseUnknown&) = delete;

  // 1-3: IUnknown. QueryInterface hands back one reference owned by the caller.
  HRESULT QueryInterface(const IID& iid, void** out) override;
  unsigned long AddRef() override;
  unsigned long Release() override;
  // 4-7: IDispatch; the host implements no late binding and answers E_NOTIMPL.
  HRESULT GetTypeInfoCount(unsigned int* count) override;
  HRESULT GetTypeInfo(unsigned int index, unsigned long locale, void** info) override;
  HRESULT GetIDsOfNames(const IID& iid, char** names, unsigned int count, unsigned long locale,
                        long* ids) override;
  HRESULT Invoke(long member, const IID& iid, unsigned long locale, unsigned short flags,
                 void* params, void* result, void* exception, unsigned int* argError) override;
  // 8: query by interface name; a lent pointer or null.
  virtual KORBaseUnknown* QueryInterface(const char* interfaceName) const;
  // 9
  virtual ~KORBaseUnknown();
  // 10-16
  virtual KORMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* className) const;
  // The component's base object (level 0), lent: no reference is added.
  virtual KORBaseUnknown* GetImpl(int level = 0) const;
  virtual int IsNull() const;
  // Non-zero when both objects stand for the same component.
  virtual int IsEqual(const KORBaseUnknown* other) const;
  virtual void ChangeComponentState(int fromState, int toState,
                                    const KORBaseUnknown* client = nullptr);

  static KORMetaClass* MetaObject();

  static void* operator new(std::size_t size);
  static void operator delete(void* memory) noexcept;

  // The base object of this object's component without counting a host call; used
  // by the host itself and by identity comparisons of handles.
  const KORBaseUnknown* BaseObjectNoCall() const noexcept;

 private:
  friend class KORComponentCore;
  KORComponentCore* _core;  // the component this object belongs to, or null if standalone
  std::atomic<unsigned long> _ownRefs;  // reference count of a standalone object
  KORBaseUnknown* _livePrevious;        // the host's list of live objects, for the test kit
  KORBaseUnknown* _liveNext;
};
