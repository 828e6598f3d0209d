// The session's side of the host's global services: what the host's entry points hand
// over once they have entered the host call. Installed when the stand-in is loaded.
#include "KORAttributeDictionary.h"
#include "KORComponent.h"
#include "KORHostBackEnd.h"
#include "KORPSLinks.h"
#include "KORPSObject.h"
#include "KORPSParmDictionary.h"
#include "KORPSProviderWalk.h"
#include "KORPSSession.h"
#include "KORPSTypeDictionary.h"
#include "KORPSTypes.h"

namespace {

bool Meets(KORCkePLMTypeAttrServices::FilteringCriteria criterion, const KORAttributeDecl& d) {
  switch (criterion) {
    case KORCkePLMTypeAttrServices::AllAttributes:
      return true;
    case KORCkePLMTypeAttrServices::BasicAttributes:
      return !d.extension;
    case KORCkePLMTypeAttrServices::ExtensionAttributes:
      return d.extension;
  }
  return false;
}

class KORPSBackEnd final : public KORHostBackEnd {
 public:
  HRESULT ListAttributesFromObject(KORCkePLMTypeAttrServices::FilteringCriteria criterion,
                                   const KORICkeObject_var& object,
                                   KORListValKORAttributeInfos& list,
                                   unsigned char ownTypeOnly) override {
    const KORPSObject* self = KORPSObject::Of(object);
    if (!self) return E_INVALIDARG;
    if (criterion != KORCkePLMTypeAttrServices::AllAttributes &&
        criterion != KORCkePLMTypeAttrServices::BasicAttributes &&
        criterion != KORCkePLMTypeAttrServices::ExtensionAttributes)
      return E_FAIL;
    const KORListVal<KORString> chain =
        KORExtensionDictionary::TypeChain(self->TypeName().CastToCharPtr());
    const int last = ownTypeOnly && chain.Size() > 1 ? 1 : chain.Size();
    // The chain runs from the object's type up; the base types' attributes come first.
    for (int type = last; type >= 1; --type)
      for (const KORAttributeDecl& d : KORAttributeDictionary::Of(chain[type].CastToCharPtr()))
        if (Meets(criterion, d))
          list.Append(KORAttributeInfos(KORPSTypes::Find(d.typeName.Text(), d.typePackage.Text()),
                                        KORUnicodeString(d.name.Text()), d.mandatory ? TRUE : FALSE,
                                        d.writable ? TRUE : FALSE));
    return S_OK;
  }

  HRESULT FindOccurrenceInContext(const KORBaseUnknown* object, KORBaseUnknown* context,
                                  KORBaseUnknown*& occurrence, const IID& iid) override {
    const KORPSObject* instance = KORPSObject::Of(object);
    const KORPSObject* where = KORPSObject::Of(context);
    if (!instance || !where || instance->Kind() != KORPSKind::Instance || !instance->Session())
      return E_FAIL;
    if (where != instance && !instance->Session()->IsWithin(instance->Father(), where))
      return E_FAIL;
    return KORPSLinks::Query(instance, iid, occurrence);
  }

  KORIParmDictionary* ParmDictionary() override { return KORPSParmDictionary::Instance(); }

  KORITypeDictionary* TypeDictionary() override { return KORPSTypeDictionary::Instance(); }

  HRESULT ListAttributeNames(const KORBaseUnknown* object,
                             KORListValKORUnicodeString& names) override {
    const KORPSObject* self = KORPSObject::Of(object);
    if (!self) return E_FAIL;
    for (const auto& attribute : self->Attributes())
      names.Append(KORUnicodeString(attribute.first));
    return S_OK;
  }

  KORIType_var OwnTypeOf(const char* componentType) override {
    return KORPSTypes::OwnTypeOf(componentType ? componentType : "");
  }

  HRESULT HandProviders(const KORBaseUnknown* object, const char* kind, const IID& iid,
                        KORIVisitor* visitor) override {
    return KORPSProviderWalk::Hand(object, kind, iid, visitor);
  }
};

// Installed from the load of the stand-in to its unload; never destroyed itself, so that
// a host call during the process's exit still finds valid code behind the pointer until
// the installer lets go of it.
struct InstallAtLoad {
  InstallAtLoad() { KORHostBackEnd::Install(&BackEnd()); }
  ~InstallAtLoad() {
    if (KORHostBackEnd::Installed() == &BackEnd()) KORHostBackEnd::Install(nullptr);
  }
  static KORPSBackEnd& BackEnd() {
    static KORPSBackEnd* const backEnd = new KORPSBackEnd;
    return *backEnd;
  }
} installAtLoad;

}  // namespace
