/*
 * Gives a product instance its place in the structure: father, reference and the occurrences in a
 * context. Father and reference take one path, LinkedObject, which calls back GetBaseEntity and
 * then follows the chosen link of the client-core instance. The iterators over all instances come
 * from the product navigator. IsReference and IsRoot are constant, in contrast to the adapter for
 * references.
 */
#include "KORPhyPrdObjectAdaptForInst.h"

#include "KORIPLMClientCoreInstance.h"
#include "KORMBNavigationServices.h"
#include "KOROmx.h"
#include "KORPhyPrdNavigationBodies.h"

namespace bodies = KORPhyPrdNavigationBodies;

KORPhyPrdObjectAdaptForInst::KORPhyPrdObjectAdaptForInst() = default;

KORPhyPrdObjectAdaptForInst::~KORPhyPrdObjectAdaptForInst() = default;

// The type searched for comes from GetBaseTypeName, so a class that overrides that name changes
// the entity from which both father and reference are reached.
HRESULT KORPhyPrdObjectAdaptForInst::GetBaseEntity(const KORBaseUnknown_var& object,
                                                   KORIPLMClientCoreEntity*& entity) {
  return bodies::BaseEntity(*this, object, entity);
}

// The father pointer must be null on entry; a set one gives E_INVALIDARG, as does a component
// without a father entity.
HRESULT KORPhyPrdObjectAdaptForInst::GetFatherProduct(KORBaseUnknown*& father, const IID& iid) {
  return bodies::LinkedObject<KORIPLMClientCoreInstance>(
      *this, &KORPhyPrdObjectAdaptForInst::GetBaseEntity, bodies::Link::Father, father, iid);
}

// Climbs a single link and no further: the result is the direct father, under the same conditions
// as GetFatherProduct.
HRESULT KORPhyPrdObjectAdaptForInst::GetRootFather(KORBaseUnknown*& root, const IID& iid) {
  return GetFatherProduct(root, iid);
}

// Differs from GetFatherProduct in the link alone, so the same null pointer is needed on entry.
HRESULT KORPhyPrdObjectAdaptForInst::GetReferenceObject(KORBaseUnknown*& reference,
                                                        const IID& iid) {
  return bodies::LinkedObject<KORIPLMClientCoreInstance>(
      *this, &KORPhyPrdObjectAdaptForInst::GetBaseEntity, bodies::Link::Reference, reference, iid);
}

KORBoolean KORPhyPrdObjectAdaptForInst::IsReference() { return FALSE; }

HRESULT KORPhyPrdObjectAdaptForInst::FindInstance(KORIPrdObject* context, KORBaseUnknown*& instance,
                                                  const IID& iid) {
  // Tested before the log record is written, so a refused call leaves no trace in the log.
  if (!context || instance) return E_INVALIDARG;
  // The navigation services may make a root occurrence where none exists; the record
  // tells whoever reads the log that this search can change the structure.
  KOROmx::LogError(KOROmx::Error, __FILE__, __LINE__,
                   "PRD_KORPhyPrdObjectAdaptForInst_MayCreateRootOcc",
                   [](KOROmxTextStream& stream) {
                     stream << "KORPhyPrdObjectAdaptForInst::FindInstance, FIXME a root occ "
                               "might be created here";
                   });
  return KORMBNavigationServices::FindOccurrenceInContext(this, context, instance, iid);
}

// Refuses with E_FAIL and leaves the iterator alone; GetAllInstances is the call that goes to the
// navigator.
HRESULT KORPhyPrdObjectAdaptForInst::GetInstances(KORIPrdIterator*&, const IID&) { return E_FAIL; }

HRESULT KORPhyPrdObjectAdaptForInst::GetAllInstances(KORIPrdIterator*& iterator, const IID& iid) {
  return bodies::AllInstances(*this, iterator, iid);
}

HRESULT KORPhyPrdObjectAdaptForInst::GetAllInstancesInContexts(
    KORListValKORBaseUnknown_var* contexts, KORIPrdIterator*& iterator, const IID& iid) {
  return bodies::AllInstancesInContexts(*this, contexts, iterator, iid);
}

// Answers for the direct reference only. A null argument, an argument that is itself an instance,
// or a failed search for the own reference all give FALSE, so FALSE does not tell an error from a
// mismatch.
KORBoolean KORPhyPrdObjectAdaptForInst::IsAnInstanceOf(KORIPrdObject* reference) {
  if (!reference || !reference->IsReference()) return FALSE;
  KORHeldRef<KORBaseUnknown> own;
  if (FAILED(GetReferenceObject(own.Out(), IID_KORIPrdObject)) || !own) return FALSE;
  // IsEqual is used because two interface pointers to one component may differ in address.
  return own->IsEqual(reference) ? TRUE : FALSE;
}

KORBoolean KORPhyPrdObjectAdaptForInst::IsRoot() { return FALSE; }
