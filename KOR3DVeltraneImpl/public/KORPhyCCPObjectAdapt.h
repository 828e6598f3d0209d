// KORPhyCCPObjectAdapt: the base class of the cut-copy-paste extension
// (KORECCPObjectAdapter) of a product-structure object. The container of an object is
// what its own KORIObjectToContainer names, handed back as the container's base
// object with one reference owned by the caller.
//
// A derived class is installed as the extension and overrides what differs. Stateless.
#pragma once

#include "KORECCPObjectAdapter.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyCCPObjectAdapt : public KORECCPObjectAdapter {
 public:
  KORPhyCCPObjectAdapt();
  ~KORPhyCCPObjectAdapt() override;

  // E_FAIL, container untouched, when the component names no container (or cannot);
  // otherwise the code of the container's query for its base object, and what that
  // query wrote into container.
  HRESULT GetCCPContainer(KORBaseUnknown*& container) override;

 private:
  KORPhyCCPObjectAdapt(const KORPhyCCPObjectAdapt&) = delete;
  KORPhyCCPObjectAdapt& operator=(const KORPhyCCPObjectAdapt&) = delete;
};
