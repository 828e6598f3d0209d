/*
 * Gives the component's reference object as the root from which literals are published.
 */
#include "KORPhyLiteralsRootAdapt.h"

#include "KORIPrdObject.h"

KORPhyLiteralsRootAdapt::KORPhyLiteralsRootAdapt() = default;

KORPhyLiteralsRootAdapt::~KORPhyLiteralsRootAdapt() = default;

KORIParmPublisher_var KORPhyLiteralsRootAdapt::GetRoot() {
  KORIParmPublisher_var root;
  KORIPrdObject_var object(GetImpl(0));
  if (!object) return root;
  KORHeldRef<KORBaseUnknown> reference;
  // The reference is fetched as KORIPrdObject and then converted, so root stays empty when it is
  // no KORIParmPublisher.
  if (SUCCEEDED(object->GetReferenceObject(reference.Out(), IID_KORIPrdObject)) && !!reference)
    root = reference.Get();
  return root;
}

KORString KORPhyLiteralsRootAdapt::InterfaceToSelect() { return KORString(""); }
