// The objects that the property, identity and clipboard tests run over. Test types
// carry the property adaptor (or a derived one) over attribute schemas of their own:
//
//   PsiPart         (a PLMCoreReference)  V_description  String   mandatory
//                                         V_weight       Real     extension
//                                         V_ghost        an unknown type
//                                         V_isStandard   Boolean  read-only
//                                         V_vendor       String   extension
//   PsiSpecialPart  (a PsiPart)           V_grade        Integer
//   PsiFive         (a PLMCoreReference)  a1 .. a5       String
//   PsiDerivedFive  (a PsiFive)           DerivedAdaptor
//
// and the example module's objects: root and bolt (VltProduct), bolt.1 of bolt in root
// (VltProductInstance), shape (VltRepresentation) and shape.1 of shape in bolt
// (VltRepresentationInstance).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KORAttributeDictionary.h"
#include "KORComponent.h"
#include "KOREPsiPLMPropertiesPsiAdaptor2.h"
#include "KORGlobalFunctions.h"
#include "KORHostFaults.h"
#include "KORIPsiPLMProperties.h"
#include "KORPSObject.h"
#include "KORPSSession.h"
#include "KORTestKit.h"
#include "KORTestSession.h"
#include "VeltraneExample.h"

namespace psi {

namespace types {
constexpr const char* kPart = "PsiPart";
constexpr const char* kSpecialPart = "PsiSpecialPart";
constexpr const char* kFive = "PsiFive";
constexpr const char* kDerivedFive = "PsiDerivedFive";
}  // namespace types

// Each GetValue answers "derived <name>"; each bypassed "V_usage" write is written down
// and answered with a success code of its own.
class DerivedAdaptor : public KOREPsiPLMPropertiesPsiAdaptor2 {
 public:
  static constexpr HRESULT kUsageCode = 0x00040201;

  HRESULT GetValue(const KORString& name, KORIType*, KORIValue*& value) override {
    if (value) return E_INVALIDARG;
    value = KORGlobalFunctions::NewValue(
                KORPSValue::OfString(std::string("derived ") + name.CastToCharPtr()))
                .Detach();
    return S_OK;
  }
  HRESULT SetUsageValue(const KORIValue* value) override {
    UsageWrites().push_back(value);
    return kUsageCode;
  }
  static std::vector<const KORIValue*>& UsageWrites() {
    static std::vector<const KORIValue*> writes;
    return writes;
  }
};

inline KORAttributeDecl Attribute(const char* name, const char* type, bool mandatory, bool writable,
                                  bool extension) {
  return {name, type, "Standard", mandatory, writable, extension};
}

inline void DeclareTestTypes() {
  VltInstallExample();
  KORExtensionDictionary::DeclareType(types::kPart, "PLMCoreReference");
  KORExtensionDictionary::DeclareType(types::kSpecialPart, types::kPart);
  KORExtensionDictionary::DeclareType(types::kFive, "PLMCoreReference");
  KORExtensionDictionary::DeclareType(types::kDerivedFive, types::kFive);
  for (const char* type : {types::kPart, types::kFive})
    KORExtensionDictionary::Install(type, IID_KORIPsiPLMProperties,
                                    &KORCreateExtension<KOREPsiPLMPropertiesPsiAdaptor2>);
  KORExtensionDictionary::Install(types::kDerivedFive, IID_KORIPsiPLMProperties,
                                  &KORCreateExtension<DerivedAdaptor>);
  KORAttributeDictionary::Clear(types::kPart);
  KORAttributeDictionary::Declare(types::kPart,
                                  Attribute("V_description", "String", true, true, false));
  KORAttributeDictionary::Declare(types::kPart, Attribute("V_weight", "Real", false, true, true));
  KORAttributeDictionary::Declare(types::kPart,
                                  Attribute("V_ghost", "PsiUnknown", false, true, false));
  KORAttributeDictionary::Declare(types::kPart,
                                  Attribute("V_isStandard", "Boolean", false, false, false));
  KORAttributeDictionary::Declare(types::kPart, Attribute("V_vendor", "String", false, true, true));
  KORAttributeDictionary::Clear(types::kSpecialPart);
  KORAttributeDictionary::Declare(types::kSpecialPart,
                                  Attribute("V_grade", "Integer", false, true, false));
  KORAttributeDictionary::Clear(types::kFive);
  for (const char* name : {"a1", "a2", "a3", "a4", "a5"})
    KORAttributeDictionary::Declare(types::kFive, Attribute(name, "String", false, true, false));
}

// Defines the environment variable with value, or removes it when value is null.
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

constexpr const char* kNoBypass = "PRD_NO_ATTR_BYPASS_FOR_APPLI";

inline KORIValue_var Text(const std::string& text) {
  return KORGlobalFunctions::NewValue(KORPSValue::OfString(text));
}

class Properties : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { DeclareTestTypes(); }

  void SetUp() override {
    s.Reference("part", types::kPart)
        .Reference("special", types::kSpecialPart)
        .Reference("five", types::kFive)
        .Reference("derived", types::kDerivedFive)
        .Reference("root", "VltProduct")
        .Reference("bolt", "VltProduct")
        .Instance("bolt.1", "VltProductInstance", "root", "bolt")
        .RepReference("shape", "VltRepresentation")
        .RepInstance("shape.1", "VltRepresentationInstance", "bolt", "shape");
    for (const char* name : {"a1", "a2", "a4", "a5"})
      s.Get("five")->SetAttribute(name, KORPSValue::OfString(std::string("text of ") + name));
    DerivedAdaptor::UsageWrites().clear();
  }

  KORIPsiPLMProperties_var Props(const std::string& id) const {
    return KORIPsiPLMProperties_var(s.Get(id));
  }
  // The stored text of the attribute, or "(none)".
  std::string Stored(const std::string& id, const char* name) const {
    const KORPSValue* value = s.Get(id)->FindAttribute(name);
    return value ? value->string.Text() : "(none)";
  }

  KORTestKit::TestSession s;
};

}  // namespace psi
