// KORPhyPrdObjectAdaptForInst: the base class of the KORIPrdObject extension of an
// instance. It answers the father product, the reference and the instances of the
// instance through the PLM client core and the product navigator of the component it
// extends, and finds the instance's occurrence in a context through the host's
// navigation services.
//
// Abstract: a derived class names the base type of its components (GetBaseTypeName),
// is installed as their extension, and overrides what differs; the adapter calls its
// own operations through the virtual table, so overrides take effect. Stateless.
// Objects handed back carry one reference for the caller; arguments are lent.
#pragma once

#include "KORIPLMClientCoreEntity.h"
#include "KORIPrdObject.h"
#include "KORUnicodeString.h"
#include "VeltraneAdaptExport.h"

class VELTRANE_ADAPT_API KORPhyPrdObjectAdaptForInst : public KORIPrdObject {
 public:
  KORPhyPrdObjectAdaptForInst();
  ~KORPhyPrdObjectAdaptForInst() override;

  // father must be null; every failure before the father's entity gives E_INVALIDARG.
  HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) override;
  // This object's GetFatherProduct: the direct father, not the top of the structure.
  HRESULT GetRootFather(KORBaseUnknown*& root, const IID& iid) override;
  // reference must be null; as GetFatherProduct, for the instantiated reference.
  HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) override;
  KORBoolean IsReference() override;  // FALSE
  // Writes one error record, then asks the navigation services; context must be
  // non-null and instance null (E_INVALIDARG, nothing logged).
  HRESULT FindInstance(KORIPrdObject* context, KORBaseUnknown*& instance, const IID& iid) override;
  HRESULT GetInstances(KORIPrdIterator*& iterator, const IID& iid) override;  // E_FAIL
  // iterator must be null; E_FAIL without navigator or iterator.
  HRESULT GetAllInstances(KORIPrdIterator*& iterator, const IID& iid) override;
  // contexts must be non-null (it is lent, not changed) and iterator null.
  HRESULT GetAllInstancesInContexts(KORListValKORBaseUnknown_var* contexts,
                                    KORIPrdIterator*& iterator, const IID& iid) override;
  // TRUE when reference is a reference and equals this object's GetReferenceObject.
  KORBoolean IsAnInstanceOf(KORIPrdObject* reference) override;
  KORBoolean IsRoot() override;  // FALSE

  // The name of the base type whose client-core entity the adapter works from.
  virtual KORUnicodeString GetBaseTypeName() const = 0;

 private:
  KORPhyPrdObjectAdaptForInst(const KORPhyPrdObjectAdaptForInst&) = delete;
  KORPhyPrdObjectAdaptForInst& operator=(const KORPhyPrdObjectAdaptForInst&) = delete;

  // object's base entity of the type GetBaseTypeName names, into entity (which must
  // be null); the code of FindBaseEntity, or E_INVALIDARG without object or
  // specialized entity.
  HRESULT GetBaseEntity(const KORBaseUnknown_var& object, KORIPLMClientCoreEntity*& entity);
};
