// The host's property services over a session: the dictionary listing of an object's
// attributes from the schema of its type chain, the knowledgeware instance's respect
// of read-only declarations, the application-level writers and the object-to-container.
#include <gtest/gtest.h>

#include <string>

#include "KORAttributeDictionary.h"
#include "KORCkePLMNavPublicServices.h"
#include "KORGlobalFunctions.h"
#include "KORICkeObject.h"
#include "KORIInstance.h"
#include "KORIObjectToContainer.h"
#include "KORIPsiPLMPropertiesForApplication.h"
#include "KORPSSession.h"
#include "KORTestKit.h"
#include "KORTestSession.h"

namespace {

// The types are declared once for the suite, while each test gets its own session. In it, root
// contains special.1, an instance of special, and special contains shape.1, an instance of shape.
class PropertyServices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    KORPSSession::DeclareBaseTypes();
    KORExtensionDictionary::DeclareType("SvcPart", "PLMCoreReference");
    KORExtensionDictionary::DeclareType("SvcSpecialPart", "SvcPart");
    // Clearing first keeps attributes declared earlier under these names out of the listings.
    KORAttributeDictionary::Clear("SvcPart");
    KORAttributeDictionary::Clear("SvcSpecialPart");
    // The three flags are, in order, mandatory, writable and extension. So p1 lists as 11 among
    // the basic attributes, and p2 as 00 among the extensions.
    KORAttributeDictionary::Declare("SvcPart", {"p1", "String", "Standard", true, true, false});
    KORAttributeDictionary::Declare("SvcPart", {"p2", "Real", "Standard", false, false, true});
    // "Nowhere" is not a declared type, so s1 comes out with an empty type, which Listed shows as
    // "-".
    KORAttributeDictionary::Declare("SvcSpecialPart",
                                    {"s1", "Nowhere", "Standard", false, true, false});
    // Declaring again replaces in place.
    KORAttributeDictionary::Declare("SvcPart", {"p1", "Integer", "Standard", true, true, false});
  }
  void SetUp() override {
    s.Reference("special", "SvcSpecialPart")
        .Reference("root", "SvcPart")
        .Instance("special.1", "PLMCoreInstance", "root", "special")
        .RepReference("shape", "PLMCoreRepReference")
        .RepInstance("shape.1", "PLMCoreRepInstance", "special", "shape");
  }
  KORTestKit::TestSession s;
};

// "name:type:mandatory writable" per description, "-" for an empty type.
std::string Listed(const KORListValKORAttributeInfos& list) {
  // The list is indexed from one. The type is tested before its name is read, because a
  // description may have none. A mandatory, writable Integer p1 gives "p1:Integer:11".
  std::string text;
  for (int i = 1; i <= list.Size(); ++i) {
    const KORAttributeInfos& d = list[i];
    text += (text.empty() ? "" : " ") + d.Name().Text() + ":" +
            (!d.Type() ? std::string("-") : d.Type()->Name().Text()) + ":" +
            std::to_string(d.IsMandatory()) + std::to_string(d.IsWritable());
  }
  return text;
}

// Attributes of the parent type come before those of the object's own type: p1 and p2 from
// SvcPart, then s1 from SvcSpecialPart. Asking for the own type only leaves s1.
TEST_F(PropertyServices, ListingFollowsTheTypeChainAndTheCriterion) {
  const struct {
    const char* name;
    // Kept as an int so that the table can also hold 4, which is cast to the enumeration and must
    // be refused.
    int criterion;
    unsigned char ownTypeOnly;
    HRESULT result;
    const char* expected;
  } cases[] = {
      {"all", 1, 0, S_OK, "p1:Integer:11 p2:Real:00 s1:-:01"},
      {"basic", 2, 0, S_OK, "p1:Integer:11 s1:-:01"},
      {"extension", 3, 0, S_OK, "p2:Real:00"},
      {"own type only", 1, 1, S_OK, "s1:-:01"},
      {"unknown criterion", 4, 0, E_FAIL, ""},
  };
  const KORICkeObject_var object(s.Get("special"));
  ASSERT_TRUE(!!object);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new list for each case, so that nothing from the case before can show up in the
    // comparison.
    KORListValKORAttributeInfos list;
    EXPECT_EQ(KORCkePLMNavPublicServices::ListAttributesFromObject(
                  static_cast<KORCkePLMTypeAttrServices::FilteringCriteria>(c.criterion), object,
                  list, c.ownTypeOnly),
              c.result);
    EXPECT_EQ(Listed(list), c.expected);
  }
  // An empty object handle is refused as an argument, and the list stays empty.
  KORListValKORAttributeInfos list;
  EXPECT_EQ(KORCkePLMNavPublicServices::ListAttributesFromObject(
                KORCkePLMTypeAttrServices::AllAttributes, KORICkeObject_var(), list, 0),
            E_INVALIDARG);
  EXPECT_EQ(list.Size(), 0);
}

TEST_F(PropertyServices, ReadOnlyDeclarationsStopTheInstanceButNotTheApplicationLevel) {
  KORPSObject* special = s.Get("special");
  const KORIInstance_var instance(special);
  const KORIValue_var value = KORGlobalFunctions::NewValue(KORPSValue::OfString("v"));
  EXPECT_EQ(instance->SetAttributeValue("p2", value), E_FAIL);  // read-only on SvcPart
  EXPECT_EQ(instance->SetAttributeValue("s1", value), S_OK);
  // The refused write must not leave an attribute behind, not even an empty one.
  EXPECT_EQ(special->FindAttribute("p2"), nullptr);

  // Here the attributes are marked read-only on the object itself, yet the application-level
  // setters must still write them. Only a null value is refused.
  for (const char* name : {"V_nature", "V_discipline", "V_usage"}) special->SetReadOnly(name, true);
  const KORIPsiPLMPropertiesForApplication_var application(special);
  EXPECT_EQ(application->SetApplicationNatureValue(value), S_OK);
  EXPECT_EQ(application->SetApplicationDisciplineValue(value), S_OK);
  EXPECT_EQ(application->SetApplicationUsageValue(value), S_OK);
  EXPECT_EQ(application->SetApplicationUsageValue(nullptr), E_INVALIDARG);
  for (const char* name : {"V_nature", "V_discipline", "V_usage"}) {
    SCOPED_TRACE(name);
    // GetAttributeValue hands out a reference, which KORAttach takes over without adding another.
    const KORIValue_var read(KORAttach, instance->GetAttributeValue(name));
    ASSERT_TRUE(!!read);
    EXPECT_EQ(read->ValueAsString().Text(), "v");
  }
}

TEST_F(PropertyServices, ContainerOfEachKind) {
  const struct {
    const char* id;
    const char* container;  // null: none
  } cases[] = {
      {"special.1", "root"}, {"shape.1", "special"}, {"special", nullptr}, {"shape", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Taken outside the inner block, so the handles are gone before the counts are compared and a
    // reference left over would show.
    const KORTestKit::RefSnapshot before;
    {
      const KORBaseUnknown_var container = KORIObjectToContainer_var(s.Get(c.id))->GetContainer();
      // An instance answers with the reference it sits in, and a representation instance likewise.
      // References themselves have no container. The comparison is by address, so the container
      // must be the session's own object.
      EXPECT_EQ(container.operator KORBaseUnknown*(),
                c.container ? static_cast<KORBaseUnknown*>(s.Get(c.container)) : nullptr);
    }
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

}  // namespace
