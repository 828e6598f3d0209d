// Small extension classes over the host's interfaces, for the object-model tests.
#pragma once

#include "KORComponent.h"
#include "KORIPrdIterator.h"
#include "PLMIIterator.h"

// An iterator extension that yields nothing.
class EmptyPrdIterator : public KORIPrdIterator {
 public:
  HRESULT Next(KORBaseUnknown_var&) override { return E_FAIL; }
  HRESULT Next(KORBaseUnknown*&) override { return E_FAIL; }
};

// A PLM iterator extension that yields nothing.
class EmptyPlmIterator : public PLMIIterator {
 public:
  HRESULT NextAsHandle(KORBaseUnknown_var&) override { return S_OK; }
  HRESULT NextAsPointer(KORBaseUnknown*&) override { return S_OK; }
};
