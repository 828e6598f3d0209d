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

#if defined(_WIN32)

// IUnknown (through KORTypes.h) and IDispatch are the platform's own.
#include <oaidl.h>

// The parameter types of IDispatch's operations: the platform's on Windows, stand-ins
// of the same size elsewhere (the host implements no late binding).
typedef ITypeInfo KORDispatchTypeInfo;
typedef OLECHAR KORDispatchChar;
typedef DISPPARAMS KORDispatchParams;
typedef VARIANT KORDispatchVariant;
typedef EXCEPINFO KORDispatchException;

#else

typedef void KORDispatchTypeInfo;
typedef char KORDispatchChar;
typedef void KORDispatchParams;
typedef void KORDispatchVariant;
typedef void KORDispatchException;

// The root interface elsewhere than on Windows: the query and the reference count.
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

// The automation interface elsewhere than on Windows: its four operations in their slots.
class KOR_HOST_API IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(unsigned int* count) = 0;
  virtual HRESULT GetTypeInfo(unsigned int index, unsigned long locale,
                              KORDispatchTypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(const IID& iid, KORDispatchChar** names, unsigned int count,
                                unsigned long locale, long* ids) = 0;
  virtual HRESULT Invoke(long member, const IID& iid, unsigned long locale, unsigned short flags,
                         KORDispatchParams* params, KORDispatchVariant* result,
                         KORDispatchException* exception, unsigned int* argError) = 0;

 protected:
  IDispatch() = default;
  IDispatch(const IDispatch&) = default;
  IDispatch& operator=(const IDispatch&) = default;
  ~IDispatch() = default;
};

#endif

// The platform's IUnknown and IDispatch have a public destructor that is not virtual:
// an object of the object model is destroyed by its last Release, never through a
// pointer to one of those interfaces. KORBaseUnknown's destructor is virtual; g++'s
// warning about the base (-Wnon-virtual-dtor) does not apply.
#if defined(_WIN32) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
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
  HRESULT GetTypeInfo(unsigned int index, unsigned long locale,
                      KORDispatchTypeInfo** info) override;
  HRESULT GetIDsOfNames(const IID& iid, KORDispatchChar** names, unsigned int count,
                        unsigned long locale, long* ids) override;
  HRESULT Invoke(long member, const IID& iid, unsigned long locale, unsigned short flags,
                 KORDispatchParams* params, KORDispatchVariant* result,
                 KORDispatchException* exception, unsigned int* argError) override;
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
  // The host keeps its list of live objects apart, so that an extension is no larger
  // than these: every component has several.
  KORComponentCore* _core;  // the component this object belongs to, or null if standalone
  // The reference count of a standalone object or a component. Only the host's own
  // code touches it (AddRef and Release are not inline), and an atomic unsigned long is
  // laid out as an unsigned long by every standard library (checked below, by whichever
  // library compiles this header), so the Microsoft compiler's warning that a member of
  // a standard type has no DLL interface (C4251) does not apply to it.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
  std::atomic<unsigned long> _ownRefs;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
};
#if defined(_WIN32) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

static_assert(sizeof(std::atomic<unsigned long>) == sizeof(unsigned long) &&
                  std::atomic<unsigned long>::is_always_lock_free,
              "the reference count of KORBaseUnknown is laid out as an unsigned long");
