// A module of five types of its own, as an author writes one: an assembly and a part
// (references), the part's instance, a representation and its instance, with the
// adapters of VeltraneAdapt installed on each. Built once as it should be (CHECK_MISTAKE
// 0) and once for each mistake below, made on purpose, that `veltrane check` must find
// (or that the loader must refuse).
#include <stdexcept>

#include "KORComponent.h"
#include "KORECCPObjectAdapter.h"
#include "KOREPLMIdentifierSetPsiForInstAdaptor.h"
#include "KOREPrdKweInstanceAdaptorForInst.h"
#include "KOREPrdKweInstanceAdaptorForRef.h"
#include "KOREPrdKweInstanceAdaptorForRepInst.h"
#include "KOREPrdKweInstanceAdaptorForRepRef.h"
#include "KOREPsiPLMPropertiesPsiAdaptor2.h"
#include "KORILiteralsRoot.h"
#include "KORIPLMIdentifierSet.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIPLMProducts.h"
#include "KORIParmPublisher.h"
#include "KORIPrdInstance.h"
#include "KORIPrdProductChildren.h"
#include "KORIProduct.h"
#include "KORIPsiPLMProperties.h"
#include "KORMathTransformation.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"
#include "KORPhyCCPObjectAdapt.h"
#include "KORPhyLiteralsRootAdapt.h"
#include "KORPhyNavEntityPositionAdapt.h"
#include "KORPhyPLMProductsAdaptForInst.h"
#include "KORPhyPrdInstanceAdapt.h"
#include "KORPhyPrdObjectAdaptForInst.h"
#include "KORPhyPrdObjectAdaptForRef.h"
#include "KORPhyPrdObjectAdaptForRepInst.h"
#include "KORPhyPrdObjectAdaptForRepRef.h"
#include "KORPhyPrdProductChildrenAdapt.h"
#include "KORPhyProductAdapt.h"

// The mistakes, one per build.
#define CHECK_SOUND 0
// The numbers have to stay distinct: each is compared with CHECK_MISTAKE in the #if lines below,
// and two that were equal would put both faults into one build.
#define CHECK_INSTANCE_ADAPTER_ON_REFERENCE 1  // KORIPrdObject of instances on a part
#define CHECK_WRONG_BASE_TYPE 2                // GetBaseTypeName names the reference's
#define CHECK_MISSPELT_PARENT 3                // the part declared under "PLMCoreRefrence"
#define CHECK_THROWING_OVERRIDE 4              // GetPosition throws
#define CHECK_LEAK_ON_ERROR 5                  // a raw pointer held across a host call
#define CHECK_SWALLOWED_ERROR 6                // GetReferenceObject catches the host error
#define CHECK_POSITION_WITHOUT_ROTATION 7      // GetPosition drops the rotation
// The KORIParmPublisher adaptor of instances goes on both references, the assembly and the part.
#define CHECK_KWE_INSTANCE_ADAPTOR_ON_REFERENCE 8
#define CHECK_INSTANCE_ONLY_ADAPTER_ON_REFERENCE 9  // KORIPrdInstance on a part
// GetPosition throws, and the representation takes the KORIPrdObject of instances: faults
// of two kinds, whose order in the findings must not hang on the document's.
#define CHECK_FAULTS_OF_TWO_KINDS 10

#ifndef CHECK_MISTAKE
// A build that does not set CHECK_MISTAKE gets the sound module.
#define CHECK_MISTAKE CHECK_SOUND
#endif

namespace {

// These names are the keys of the module: a type is declared under its name, and its adapters are
// installed under the same one, so both have to use these constants.
const char* const kAssembly = "ChkAssembly";
const char* const kPart = "ChkPart";
const char* const kPartInstance = "ChkPartInstance";
const char* const kShape = "ChkShape";
const char* const kShapeInstance = "ChkShapeInstance";

// The KORIPrdObject of the part's instance. Two faulty builds also install it where it does not
// belong, on the part (mistake 1) and on the shape (mistake 10), so a change here reaches those
// builds too.
class PartInstanceObject : public KORPhyPrdObjectAdaptForInst {
 public:
  // Has to name the same base type under which InstallCheckedModule declares the type. For
  // ChkPartInstance that is kInstance; mistake 2 answers kReference while the declaration stays as
  // it was.
  KORUnicodeString GetBaseTypeName() const override {
#if CHECK_MISTAKE == CHECK_WRONG_BASE_TYPE
    return KORPLMCoreTypes::kReference;
#else
    return KORPLMCoreTypes::kInstance;
#endif
  }
#if CHECK_MISTAKE == CHECK_LEAK_ON_ERROR
  // The reference is held raw while the father is asked for: a host error raised there
  // passes through and leaks it.
  HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) override {
    // Starts as null so that the Release below is skipped when the call hands no reference back.
    KORBaseUnknown* reference = nullptr;
    KORPhyPrdObjectAdaptForInst::GetReferenceObject(reference, IID_KORIPrdObject);
    // Calls the base class by name, so the answer is that of the sound adapter and only the
    // handling of the raw pointer is at fault.
    const HRESULT code = KORPhyPrdObjectAdaptForInst::GetFatherProduct(father, iid);
    if (reference) reference->Release();
    return code;
  }
#endif
#if CHECK_MISTAKE == CHECK_SWALLOWED_ERROR
  // The answer is the base adapter's unless that raises. Then the exception stops here and the
  // caller sees a bare E_FAIL, with nothing left to tell what the host had reported.
  HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) override {
    try {
      return KORPhyPrdObjectAdaptForInst::GetReferenceObject(reference, iid);
    } catch (...) {
      return E_FAIL;
    }
  }
#endif
};

// The same in every build: no mistake touches the instance of the representation.
class ShapeInstanceObject : public KORPhyPrdObjectAdaptForRepInst {
 public:
  KORUnicodeString GetBaseTypeName() const override { return KORPLMCoreTypes::kRepInstance; }
};

// In the sound build this adds nothing to its base. It exists so that the builds of mistakes 4, 7
// and 10 can replace GetPosition while the installation below stays the same.
class PartPosition : public KORPhyNavEntityPositionAdapt {
 public:
#if CHECK_MISTAKE == CHECK_THROWING_OVERRIDE || CHECK_MISTAKE == CHECK_FAULTS_OF_TWO_KINDS
  // Shared by mistakes 4 and 10. It throws before anything is written, so the caller's
  // transformation is left as it was.
  HRESULT GetPosition(KORMathTransformation&) const override {
    throw std::runtime_error("no position today");
  }
#endif
#if CHECK_MISTAKE == CHECK_POSITION_WITHOUT_ROTATION
  // Reads the full placement, then passes on its three translation components alone. A part turned
  // by 90 degrees and moved by (1, 0, 0) comes out moved by (1, 0, 0) and not turned. The code is
  // still the base's, so the return value gives no hint of the loss.
  HRESULT GetPosition(KORMathTransformation& position) const override {
    KORMathTransformation full;
    const HRESULT code = KORPhyNavEntityPositionAdapt::GetPosition(full);
    position = KORMathTransformation::FromTranslation(full.Translation(0), full.Translation(1),
                                                      full.Translation(2));
    return code;
  }
#endif
};

// Gives both reference types the same adapter, so a wrong factory passed here puts the fault on
// the assembly as well as on the part.
void InstallOnReferences(const IID& iid, KORExtensionFactory factory) {
  for (const char* type : {kAssembly, kPart}) KORExtensionDictionary::Install(type, iid, factory);
}

// Declares the five types first and then installs their adapters, interface by interface. A faulty
// build swaps or adds single installations, or changes a class above; the rest stays equal to the
// sound build, so that a finding can be traced to its one cause.
void InstallCheckedModule() {
#if CHECK_MISTAKE == CHECK_MISSPELT_PARENT
  // Misspelt on purpose: with the spelling put right, this build would equal the sound one.
  const char* const referenceBase = "PLMCoreRefrence";
#else
  const char* const referenceBase = KORPLMCoreTypes::kReference;
#endif
  // Names the constant and not referenceBase, so that mistake 3 strikes the part alone and the
  // assembly stays well declared.
  KORExtensionDictionary::DeclareType(kAssembly, KORPLMCoreTypes::kReference);
  KORExtensionDictionary::DeclareType(kPart, referenceBase);
  KORExtensionDictionary::DeclareType(kPartInstance, KORPLMCoreTypes::kInstance);
  KORExtensionDictionary::DeclareType(kShape, KORPLMCoreTypes::kRepReference);
  KORExtensionDictionary::DeclareType(kShapeInstance, KORPLMCoreTypes::kRepInstance);

  // Navigation.
  KORExtensionDictionary::Install(kAssembly, IID_KORIPrdObject,
                                  &KORCreateExtension<KORPhyPrdObjectAdaptForRef>);
#if CHECK_MISTAKE == CHECK_INSTANCE_ADAPTER_ON_REFERENCE
  // The adapter of instances in place of the one for references, although ChkPart is declared as a
  // reference.
  KORExtensionDictionary::Install(kPart, IID_KORIPrdObject,
                                  &KORCreateExtension<PartInstanceObject>);
#else
  KORExtensionDictionary::Install(kPart, IID_KORIPrdObject,
                                  &KORCreateExtension<KORPhyPrdObjectAdaptForRef>);
#endif
  KORExtensionDictionary::Install(kPartInstance, IID_KORIPrdObject,
                                  &KORCreateExtension<PartInstanceObject>);
#if CHECK_MISTAKE == CHECK_FAULTS_OF_TWO_KINDS
  // The second of the two faults of mistake 10, on the representation; the first is the throwing
  // GetPosition of PartPosition.
  KORExtensionDictionary::Install(kShape, IID_KORIPrdObject,
                                  &KORCreateExtension<PartInstanceObject>);
#else
  KORExtensionDictionary::Install(kShape, IID_KORIPrdObject,
                                  &KORCreateExtension<KORPhyPrdObjectAdaptForRepRef>);
#endif
  KORExtensionDictionary::Install(kShapeInstance, IID_KORIPrdObject,
                                  &KORCreateExtension<ShapeInstanceObject>);
  KORExtensionDictionary::Install(kPartInstance, IID_KORIPrdInstance,
                                  &KORCreateExtension<KORPhyPrdInstanceAdapt>);
#if CHECK_MISTAKE == CHECK_INSTANCE_ONLY_ADAPTER_ON_REFERENCE
  // An addition and not a swap: in the other builds the part has no KORIPrdInstance at all, as
  // only the part's instance gets one.
  KORExtensionDictionary::Install(kPart, IID_KORIPrdInstance,
                                  &KORCreateExtension<KORPhyPrdInstanceAdapt>);
#endif

  // Aggregation and placement.
  for (const char* type : {kAssembly, kPart, kPartInstance}) {
    // The two shape types are left out of this loop: they get neither children nor KORIProduct.
    KORExtensionDictionary::Install(type, IID_KORIPrdProductChildren,
                                    &KORCreateExtension<KORPhyPrdProductChildrenAdapt>);
    KORExtensionDictionary::Install(type, IID_KORIProduct, &KORCreateExtension<KORPhyProductAdapt>);
  }
  KORExtensionDictionary::Install(kPartInstance, IID_KORIPLMProducts,
                                  &KORCreateExtension<KORPhyPLMProductsAdaptForInst>);
  // Installs the derived class and not KORPhyNavEntityPositionAdapt itself; the faults in
  // GetPosition take effect through this line.
  KORExtensionDictionary::Install(kPartInstance, IID_KORIPLMNavEntityPosition,
                                  &KORCreateExtension<PartPosition>);

  // Knowledgeware.
#if CHECK_MISTAKE == CHECK_KWE_INSTANCE_ADAPTOR_ON_REFERENCE
  InstallOnReferences(IID_KORIParmPublisher, &KORCreateExtension<KOREPrdKweInstanceAdaptorForInst>);
#else
  // The references take the adaptor made for references. The one for instances is right on
  // ChkPartInstance just below, and becomes mistake 8 only when it is installed here.
  InstallOnReferences(IID_KORIParmPublisher, &KORCreateExtension<KOREPrdKweInstanceAdaptorForRef>);
#endif
  KORExtensionDictionary::Install(kPartInstance, IID_KORIParmPublisher,
                                  &KORCreateExtension<KOREPrdKweInstanceAdaptorForInst>);
  KORExtensionDictionary::Install(kShape, IID_KORIParmPublisher,
                                  &KORCreateExtension<KOREPrdKweInstanceAdaptorForRepRef>);
  KORExtensionDictionary::Install(kShapeInstance, IID_KORIParmPublisher,
                                  &KORCreateExtension<KOREPrdKweInstanceAdaptorForRepInst>);

  // Literals, properties, identity and clipboard.
  for (const char* type : {kAssembly, kPart, kPartInstance, kShape, kShapeInstance}) {
    // Literals and clipboard use one adapter class for all five types, whereas navigation and
    // knowledgeware need one to match each kind of object.
    KORExtensionDictionary::Install(type, IID_KORILiteralsRoot,
                                    &KORCreateExtension<KORPhyLiteralsRootAdapt>);
    KORExtensionDictionary::Install(type, IID_KORECCPObjectAdapter,
                                    &KORCreateExtension<KORPhyCCPObjectAdapt>);
  }
  InstallOnReferences(IID_KORIPsiPLMProperties,
                      &KORCreateExtension<KOREPsiPLMPropertiesPsiAdaptor2>);
  KORExtensionDictionary::Install(kPartInstance, IID_KORIPsiPLMProperties,
                                  &KORCreateExtension<KOREPsiPLMPropertiesPsiAdaptor2>);
  // Only the part's instance gets an identifier set, through an adaptor made for instances.
  KORExtensionDictionary::Install(kPartInstance, IID_KORIPLMIdentifierSet,
                                  &KORCreateExtension<KOREPLMIdentifierSetPsiForInstAdaptor>);
}

}  // namespace

// Hands the function to the module frame; nothing else in this file calls it.
KOR_MODULE_FRAME(InstallCheckedModule);
