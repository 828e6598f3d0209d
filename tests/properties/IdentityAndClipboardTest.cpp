// The identifier set of instances ("PLM_ExternalID") and the cut-copy-paste container
// of the example module's objects.
#include <gtest/gtest.h>

#include "KORECCPObjectAdapter.h"
#include "KORIInstance.h"
#include "KORIObjectToContainer.h"
#include "KORIPLMIdentifierSet.h"
#include "PropertiesFixture.h"

namespace psi {
namespace {

using IdentityAndClipboard = Properties;

// Each case builds its own session, so a stored id or a removed interface does not reach the next
// case. The text starts as "earlier" to tell an emptied text from an untouched one: a missing
// value still gives S_OK and writes "", while a component without KORIInstance gives E_FAIL and
// keeps "earlier".
TEST_F(IdentityAndClipboard, IdentifierSetIsTheExternalId) {
  const struct {
    const char* name;
    const char* externalId;  // null: no value
    bool instance;
    HRESULT result;
    const char* expected;
  } cases[] = {
      {"a text", "B-1/7", true, S_OK, "B-1/7"},
      {"an empty text", "", true, S_OK, ""},
      {"no value empties the caller's text", nullptr, true, S_OK, ""},
      {"no knowledgeware instance keeps the caller's text", "B-1/7", false, E_FAIL, "earlier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORTestKit::TestSession t;
    t.Reference("root", "VltProduct")
        .Reference("bolt", "VltProduct")
        .Instance("bolt.1", "VltProductInstance", "root", "bolt");
    KORPSObject* instance = t.Get("bolt.1");
    if (c.externalId) instance->SetAttribute("PLM_ExternalID", KORPSValue::OfString(c.externalId));
    // The identifier set is taken while the instance still offers KORIInstance and the interface
    // is removed afterwards, so the E_FAIL is the answer of GetIdentifierSet itself.
    const KORIPLMIdentifierSet_var set(instance);
    ASSERT_TRUE(!!set);
    if (!c.instance) instance->RemoveInterface(IID_KORIInstance);
    KORUnicodeString text("earlier");
    const KORTestKit::RefSnapshot before;
    EXPECT_EQ(set->GetIdentifierSet(text), c.result);
    EXPECT_EQ(text.Text(), c.expected);
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

TEST_F(IdentityAndClipboard, IdentifierSetRendersOtherKindsAsText) {
  KORPSObject* instance = s.Get("bolt.1");
  instance->SetAttribute("PLM_ExternalID", KORPSValue::OfInteger(42));
  KORUnicodeString text;
  EXPECT_EQ(KORIPLMIdentifierSet_var(instance)->GetIdentifierSet(text), S_OK);
  EXPECT_EQ(text.Text(), "42");
}

// The father of bolt.1 is root and that of shape.1 is bolt. GetCCPContainer hands the caller a
// reference of its own: the father's count goes from n to n + 1, and the Release below brings it
// back to n.
TEST_F(IdentityAndClipboard, ContainerIsTheFatherReference) {
  for (const char* id : {"bolt.1", "shape.1"}) {
    SCOPED_TRACE(id);
    const KORECCPObjectAdapter_var ccp(s.Get(id));
    ASSERT_TRUE(!!ccp);
    KORPSObject* father = s.Get(id)->Father();
    const unsigned long before = KORTestKit::RefCountOf(father);
    KORBaseUnknown* container = nullptr;
    EXPECT_EQ(ccp->GetCCPContainer(container), S_OK);
    EXPECT_EQ(container, static_cast<KORBaseUnknown*>(father));
    EXPECT_EQ(KORTestKit::RefCountOf(father), before + 1);
    container->Release();
    EXPECT_EQ(KORTestKit::RefCountOf(father), before);
  }
}

TEST_F(IdentityAndClipboard, NoContainerLeavesTheCallersPointer) {
  const struct {
    const char* name;
    const char* id;
    bool removeToContainer;
  } cases[] = {
      {"a reference has no container", "bolt", false},
      {"a representation has no container", "shape", false},
      {"no object-to-container", "bolt.1", true},
  };
  // The out pointer starts non-null, because a start from null could not tell a call that writes
  // null from one that writes nothing.
  KORBaseUnknown* const earlier = s.Get("root");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORPSObject* object = s.Get(c.id);
    const KORECCPObjectAdapter_var ccp(object);
    ASSERT_TRUE(!!ccp);
    if (c.removeToContainer) object->RemoveInterface(IID_KORIObjectToContainer);
    const KORTestKit::RefSnapshot before;
    KORBaseUnknown* container = earlier;
    EXPECT_EQ(ccp->GetCCPContainer(container), E_FAIL);
    EXPECT_EQ(container, earlier);
    EXPECT_EQ(before.ChangesSince(), "");
    // The cases share one session, so the interface is put back before the next case; otherwise a
    // case added after the removal would fail for the wrong reason.
    object->RestoreInterface(IID_KORIObjectToContainer);
  }
}

}  // namespace
}  // namespace psi
