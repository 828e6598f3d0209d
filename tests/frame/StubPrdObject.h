// A KORIPrdObject extension that answers nothing, so that a component can carry the
// interface in tests that only look at who has it.
#pragma once

#include "KORIPrdObject.h"

class StubPrdObject : public KORIPrdObject {
 public:
  HRESULT GetFatherProduct(KORBaseUnknown*&, const IID&) override { return E_NOTIMPL; }
  HRESULT GetRootFather(KORBaseUnknown*&, const IID&) override { return E_NOTIMPL; }
  HRESULT GetReferenceObject(KORBaseUnknown*&, const IID&) override { return E_NOTIMPL; }
  KORBoolean IsReference() override { return FALSE; }
  HRESULT FindInstance(KORIPrdObject*, KORBaseUnknown*&, const IID&) override { return E_NOTIMPL; }
  HRESULT GetInstances(KORIPrdIterator*&, const IID&) override { return E_NOTIMPL; }
  HRESULT GetAllInstances(KORIPrdIterator*&, const IID&) override { return E_NOTIMPL; }
  HRESULT GetAllInstancesInContexts(KORListValKORBaseUnknown_var*, KORIPrdIterator*&,
                                    const IID&) override {
    return E_NOTIMPL;
  }
  KORBoolean IsAnInstanceOf(KORIPrdObject*) override { return FALSE; }
  KORBoolean IsRoot() override { return FALSE; }
};
