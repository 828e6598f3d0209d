// Values are read and written through the instance's view for the caller's type, not
// through the instance itself: a test type whose view for "Positioned3DObject" is
// another object's instance tells the two apart.
#include <gtest/gtest.h>

#include "KORGlobalFunctions.h"
#include "KORIInstance.h"
#include "KORIPsiPLMProperties.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

constexpr const char* kViewed = "PsiViewedPart";
KORBaseUnknown* g_viewTarget = nullptr;  // the object whose instance is the view

// An instance whose view for "Positioned3DObject" is another object's instance.
class ViewingInstance : public KORIInstance {
 public:
  KORIInstance* GetInstanceForType(const KORIType_var& type) override {
    if (!type || !g_viewTarget || type->Name().Text() != "Positioned3DObject") return nullptr;
    void* view = nullptr;
    g_viewTarget->QueryInterface(IID_KORIInstance, &view);
    return static_cast<KORIInstance*>(static_cast<KORBaseUnknown*>(view));
  }
  // The object itself holds nothing and takes nothing: what the tests read or write
  // can only have gone through the view.
  KORIValue* GetAttributeValue(const KORUnicodeString&) override { return nullptr; }
  HRESULT SetAttributeValue(const KORUnicodeString&, const KORIValue_var&) override {
    return E_FAIL;
  }
};

class PropertiesView : public Properties {
 protected:
  void SetUp() override {
    Properties::SetUp();
    KORExtensionDictionary::DeclareType(kViewed, types::kPart);
    KORExtensionDictionary::Install(kViewed, IID_KORIInstance,
                                    &KORCreateExtension<ViewingInstance>);
    s.Reference("viewed", kViewed).Reference("target", types::kPart);
    g_viewTarget = s.Get("target");
    s.Get("target")->SetAttribute("V_description", KORPSValue::OfString("seen through the view"));
    KORITypeDictionary_var dictionary = KORGlobalFunctions::GetTypeDictionary();
    ASSERT_FALSE(!dictionary);
    ASSERT_EQ(dictionary->FindTypeByNames("Positioned3DObject", "Standard", positioned), S_OK);
  }
  void TearDown() override { g_viewTarget = nullptr; }
  KORIType_var positioned;
};

TEST_F(PropertiesView, ValuesGoThroughTheViewForTheCallersType) {
  KORIPsiPLMProperties_var props = Props("viewed");
  ASSERT_FALSE(!props);
  KORIValue* value = nullptr;
  ASSERT_EQ(props->GetValue("V_description", positioned, value), S_OK);
  KORIValue_var held(KORAttach, value);
  EXPECT_EQ(held->ValueAsString().Text(), "seen through the view");

  EXPECT_EQ(props->SetValue("V_description", Text("written through the view"), positioned), S_OK);
  EXPECT_EQ(Stored("target", "V_description"), "written through the view");
  EXPECT_EQ(Stored("viewed", "V_description"), "(none)");
}

}  // namespace
}  // namespace psi
