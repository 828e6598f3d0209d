// The module's frame and what its registration does: declare the module's types under
// the host's base types, with the attribute of its parts, and install the derived
// adapters as their extensions, those that veltrane's tree, show, stat and find ask of
// each kind of object (navigation, children, placement, knowledgeware, properties). The
// host keeps the addresses of the module's factories for as long as the process lives,
// and its loader never unloads a module; on Windows the registration also pins the DLL,
// so that a FreeLibrary by anyone else leaves it mapped (the platform's <windows.h> and
// the host's headers share this source).
#if defined(_WIN32)
#include <windows.h>
#endif

#include "CnsPartChildren.h"
#include "CnsPartInstanceKnowledgeware.h"
#include "CnsPartInstanceObject.h"
#include "CnsPartInstancePosition.h"
#include "CnsPartInstanceProducts.h"
#include "CnsPartKnowledgeware.h"
#include "CnsPartObject.h"
#include "CnsProperties.h"
#include "CnsShapeInstanceKnowledgeware.h"
#include "CnsShapeInstanceObject.h"
#include "CnsShapeKnowledgeware.h"
#include "CnsShapeObject.h"
#include "ConsumerParts.h"
#include "KORAttributeDictionary.h"
#include "KORComponent.h"
#include "KORIPLMNavEntityPosition.h"
#include "KORIPLMProducts.h"
#include "KORIParmPublisher.h"
#include "KORIPrdObject.h"
#include "KORIPrdProductChildren.h"
#include "KORIPsiPLMProperties.h"
#include "KORModuleFrame.h"
#include "KORPLMCoreTypes.h"

namespace {

#if defined(_WIN32)
const char kInThisModule = 0;

void KeepLoaded() {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     &kInThisModule, &self);
}
#else
void KeepLoaded() {}
#endif

template <class Extension>
void Install(const char* type, const IID& iid) {
  KORExtensionDictionary::Install(type, iid, &KORCreateExtension<Extension>);
}

void InstallConsumerParts() {
  using namespace ConsumerParts;
  KeepLoaded();
  KORExtensionDictionary::DeclareType(kPart, KORPLMCoreTypes::kReference);
  KORExtensionDictionary::DeclareType(kPartInstance, KORPLMCoreTypes::kInstance);
  KORExtensionDictionary::DeclareType(kShape, KORPLMCoreTypes::kRepReference);
  KORExtensionDictionary::DeclareType(kShapeInstance, KORPLMCoreTypes::kRepInstance);
  KORAttributeDictionary::Declare(kPart, {"V_supplier", "String", "Standard", false, true, true});

  // Navigation: what each object is, its father and what it instantiates.
  Install<CnsPartObject>(kPart, IID_KORIPrdObject);
  Install<CnsPartInstanceObject>(kPartInstance, IID_KORIPrdObject);
  Install<CnsShapeObject>(kShape, IID_KORIPrdObject);
  Install<CnsShapeInstanceObject>(kShapeInstance, IID_KORIPrdObject);

  // What lies below a part, and where an instance is placed.
  Install<CnsPartChildren>(kPart, IID_KORIPrdProductChildren);
  Install<CnsPartChildren>(kPartInstance, IID_KORIPrdProductChildren);
  Install<CnsPartInstanceProducts>(kPartInstance, IID_KORIPLMProducts);
  Install<CnsPartInstancePosition>(kPartInstance, IID_KORIPLMNavEntityPosition);

  // Knowledgeware and the property sheet: attributes, and the visit of the structure.
  Install<CnsPartKnowledgeware>(kPart, IID_KORIParmPublisher);
  Install<CnsPartInstanceKnowledgeware>(kPartInstance, IID_KORIParmPublisher);
  Install<CnsShapeKnowledgeware>(kShape, IID_KORIParmPublisher);
  Install<CnsShapeInstanceKnowledgeware>(kShapeInstance, IID_KORIParmPublisher);
  Install<CnsProperties>(kPart, IID_KORIPsiPLMProperties);
  Install<CnsProperties>(kPartInstance, IID_KORIPsiPLMProperties);
}

}  // namespace

KOR_MODULE_FRAME(InstallConsumerParts);
