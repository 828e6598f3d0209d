// KORPhyLiteralsRootAdapt: the base class of the KORILiteralsRoot extension of a
// product-structure object. The root of an object's literals is its reference seen as
// a parameter publisher (a reference is its own); literals are selected by no
// particular interface.
//
// Stateless. The root handle carries one reference for the caller.
#pragma once

#include "KORILiteralsRoot.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyLiteralsRootAdapt : public KORILiteralsRoot {
 public:
  KORPhyLiteralsRootAdapt();
  ~KORPhyLiteralsRootAdapt() override;

  // The reference (KORIPrdObject::GetReferenceObject) as KORIParmPublisher; empty when
  // the component is no product-structure object, has no reference, or the reference
  // is no publisher.
  KORIParmPublisher_var GetRoot() override;
  KORString InterfaceToSelect() override;  // empty

 private:
  KORPhyLiteralsRootAdapt(const KORPhyLiteralsRootAdapt&) = delete;
  KORPhyLiteralsRootAdapt& operator=(const KORPhyLiteralsRootAdapt&) = delete;
};
