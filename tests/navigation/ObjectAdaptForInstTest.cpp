#include <gtest/gtest.h>

#include "KORHostFaults.h"
#include "KORPhyPrdObjectAdaptForInst.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

using InstanceAdapter = Navigation;

// A test module's instance adapter whose father and reference are fixed objects.
class RedirectedInstance : public KORPhyPrdObjectAdaptForInst {
 public:
  // Static because the dictionary's factory creates the adapter, which leaves the test no object
  // to configure. The pointers hold no reference of their own and must be set before the first
  // call that uses them.
  static KORBaseUnknown* fatherAnswer;
  static KORBaseUnknown* referenceAnswer;
  KORUnicodeString GetBaseTypeName() const override { return "PLMCoreInstance"; }
  HRESULT GetFatherProduct(KORBaseUnknown*& father, const IID& iid) override {
    // The component's place in the structure plays no part: the answer is whatever the static
    // points to, queried for the caller's iid.
    return QueryInto(fatherAnswer, iid, father);
  }
  HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) override {
    return QueryInto(referenceAnswer, iid, reference);
  }
};
KORBaseUnknown* RedirectedInstance::fatherAnswer = nullptr;
KORBaseUnknown* RedirectedInstance::referenceAnswer = nullptr;

// An instance adapter that names a base type its components are not of.
class WrongBaseTypeInstance : public KORPhyPrdObjectAdaptForInst {
 public:
  // Only the name is replaced, so the inherited father and reference lookups run with a base type
  // that does not fit the component.
  KORUnicodeString GetBaseTypeName() const override { return "PLMCoreReference"; }
};

TEST_F(InstanceAdapter, OverridesOfFatherAndReferenceAreWhatTheOthersUse) {
  // The type is declared and given its adapter before a component of it is added, so that
  // Prd("odd.1") yields a RedirectedInstance.
  KORExtensionDictionary::DeclareType("NavRedirectedInstance", "VltProductInstance");
  KORExtensionDictionary::Install("NavRedirectedInstance", IID_KORIPrdObject,
                                  &KORCreateExtension<RedirectedInstance>);
  // Structurally odd.1 belongs to root and bolt, while the statics are set to other and arm. The
  // four differ, so a result shows which source it came from.
  s.Session().AddInstance("odd.1", "NavRedirectedInstance", "odd.1", "root", "bolt");
  RedirectedInstance::fatherAnswer = s.Get("other");
  RedirectedInstance::referenceAnswer = s.Get("arm");
  KORIPrdObject_var odd = Prd("odd.1");
  KORTestKit::RefSnapshot before;
  // GetRootFather is not overridden. Getting other instead of root proves that the inherited
  // method calls the virtual GetFatherProduct.
  EXPECT_EQ(Yield([&](auto& o) { return odd->GetRootFather(o, IID_KORIPrdObject); }),
            (Outcome{S_OK, "other:KORIPrdObject"}));
  EXPECT_TRUE(odd->IsAnInstanceOf(Prd("arm")));
  EXPECT_FALSE(odd->IsAnInstanceOf(Prd("bolt")));  // its structural reference, overridden
  // The Prd temporaries above are gone at the end of their statements, so a difference here would
  // be a reference that the adapter calls kept or released once too often.
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(InstanceAdapter, IsAnInstanceOfAsksNoReferenceOfANonReference) {
  KORIPrdObject_var bolt1 = Prd("bolt.1"), arm1 = Prd("arm.1"), shape = Prd("shape");
  // Started after the three handles exist, so that fetching them does not count.
  KORTestKit::HostTrace trace;
  EXPECT_FALSE(bolt1->IsAnInstanceOf(arm1));
  EXPECT_FALSE(bolt1->IsAnInstanceOf(shape));  // a root, but no reference
  // Zero over both calls: the candidate is turned down before bolt.1 looks up its own reference.
  EXPECT_EQ(KORHostFaults::CallsOf("GetImpl"), 0);
  EXPECT_EQ(KORHostFaults::CallsOf("KORIPLMClientCoreInstance::GetReferenceEntity"), 0);
}

TEST_F(InstanceAdapter, BaseEntityNotFoundGivesInvalidArg) {
  KORExtensionDictionary::DeclareType("NavWrongBaseInstance", "VltProductInstance");
  KORExtensionDictionary::Install("NavWrongBaseInstance", IID_KORIPrdObject,
                                  &KORCreateExtension<WrongBaseTypeInstance>);
  s.Session().AddInstance("wrong.1", "NavWrongBaseInstance", "wrong.1", "root", "bolt");
  KORIPrdObject_var wrong = Prd("wrong.1");
  KORTestKit::RefSnapshot before;
  EXPECT_EQ(Yield([&](auto& o) { return wrong->GetFatherProduct(o, IID_KORIPrdObject); }),
            (Outcome{E_INVALIDARG, ""}));
  // The out pointer is null and valid, so E_INVALIDARG here means that the base entity was not
  // found, not that the caller made a mistake.
  EXPECT_EQ(Yield([&](auto& o) { return wrong->GetReferenceObject(o, IID_KORIPrdObject); }),
            (Outcome{E_INVALIDARG, ""}));
  // bolt is the structural reference of wrong.1, but the method returns only a truth value, so a
  // failed lookup shows as FALSE.
  EXPECT_FALSE(wrong->IsAnInstanceOf(Prd("bolt")));
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(InstanceAdapter, FindInstanceLogsOneRecordOnceItsArgumentsAreGood) {
  KORIPrdObject_var bolt1 = Prd("bolt.1"), arm = Prd("arm"), other = Prd("other");
  {
    KORTestKit::LogCapture log;
    EXPECT_EQ(
        Yield([&](auto& o) { return bolt1->FindInstance(nullptr, o, IID_KORIPrdObject); }).code,
        E_INVALIDARG);
    EXPECT_EQ(Keep(objectSentinel,
                   [&](auto& o) { return bolt1->FindInstance(arm, o, IID_KORIPrdObject); })
                  .code,
              E_INVALIDARG);
    // Two refused calls, no record: the arguments are checked before anything is logged.
    EXPECT_TRUE(log.Records().empty());
  }
  struct Case {
    const char* name;
    KORIPrdObject* context;
    HRESULT planned;  // planned failure of the search, or S_OK
    HRESULT expected;
  };
  // The first and third cases use the same context, so the planned failure is the only difference
  // between S_OK and E_UNEXPECTED.
  const Case cases[] = {
      {"found", arm, S_OK, S_OK},
      {"not found", other, S_OK, E_FAIL},
      {"the search's own failure code passes through", arm, E_UNEXPECTED, E_UNEXPECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Renewed for each case, since the search count below must be 1 every time and not add up to 2
    // and 3.
    KORTestKit::HostTrace trace;
    if (c.planned != S_OK)
      KORHostFaults::FailOperation("KORMBNavigationServices::FindOccurrenceInContext", c.planned);
    KORTestKit::LogCapture log;
    EXPECT_EQ(
        Yield([&](auto& o) { return bolt1->FindInstance(c.context, o, IID_KORIPrdObject); }).code,
        c.expected);
    EXPECT_EQ(KORHostFaults::CallsOf("KORMBNavigationServices::FindOccurrenceInContext"), 1);
    const std::vector<KOROmxLogRecord> records = log.Records();
    // Fatal on purpose: the checks below read records[0], which does not exist if nothing was
    // logged.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].severity, 0);
    EXPECT_NE(records[0].file.Text().find("KORPhyPrdObjectAdaptForInst.cpp"), std::string::npos)
        << records[0].file.Text();
    // The exact number is left open, so edits that shift the log call in its source do not break
    // the test.
    EXPECT_GT(records[0].line, 0);
    EXPECT_EQ(records[0].key.Text(), "PRD_KORPhyPrdObjectAdaptForInst_MayCreateRootOcc");
    // Key and text are compared in full and are the same for found, not found and failed searches,
    // so rewording the message means changing this test too.
    EXPECT_EQ(records[0].text.Text(),
              "KORPhyPrdObjectAdaptForInst::FindInstance, FIXME a root occ might be created here");
  }
}

TEST_F(InstanceAdapter, AnEmptyContextListStillReachesTheNavigator) {
  KORIPrdObject_var bolt1 = Prd("bolt.1");
  KORListValKORBaseUnknown_var empty;
  KORTestKit::HostTrace trace;
  EXPECT_EQ(YieldIterator([&](auto& o) {
              return bolt1->GetAllInstancesInContexts(&empty, o, IID_KORIPrdObject);
            }),
            (Outcome{S_OK, "[]"}));
  // The count of 1 shows that an empty list is not answered by a shortcut in the adapter; the
  // empty result comes by way of the navigator.
  EXPECT_EQ(KORHostFaults::CallsOf("KORIPrdNavigator::IterateAllInstancesInContexts"), 1);
  EXPECT_EQ(empty.Size(), 0);
}

}  // namespace
}  // namespace nav
