// KORPrdRepIteratorImpl: a KORIPrdIterator over the items of a PLM iterator.
//
// Each Next asks the wrapped PLMIIterator for its next item; the handle form hands the
// item back as its KORIPrdObject interface where it has one, and as it came otherwise.
// The iterator holds one reference on the PLM iterator from construction to
// destruction and keeps no other state. Not thread-safe; the meta-class is created
// once per process, safely from any thread.
#pragma once

#include "KORIPrdIterator.h"
#include "PLMIIterator.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPrdRepIteratorImpl : public KORIPrdIterator {
 public:
  // iterator may be null; then both Next return E_FAIL.
  explicit KORPrdRepIteratorImpl(PLMIIterator* iterator);
  ~KORPrdRepIteratorImpl() override;

  static KORMetaClass* MetaObject();
  KORMetaClass* GetMetaObject() const override;
  static const IID& ClassId();
  static const char* ClassName();
  const char* IsA() const override;
  int IsAKindOf(const char* name) const override;
  // The class cannot create itself without a PLM iterator: always null.
  static KORBaseUnknown* CreateItself();

  // item changes only when an item came back with a non-negative code; the PLM
  // iterator's code is returned unchanged.
  HRESULT Next(KORBaseUnknown_var& item) override;
  // Passes item to the PLM iterator as it is.
  HRESULT Next(KORBaseUnknown*& item) override;

 private:
  KORPrdRepIteratorImpl(const KORPrdRepIteratorImpl&) = delete;
  KORPrdRepIteratorImpl& operator=(const KORPrdRepIteratorImpl&) = delete;

  PLMIIterator* _iterator;
};

// The creation function that the interface dictionary records for the class.
extern "C" VELTRANE_ADAPT_API IUnknown* CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl(
    KORBaseUnknown* first, KORBaseUnknown* second);
