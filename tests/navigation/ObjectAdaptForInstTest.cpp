/*
 * Runs the KORIPrdObject operations of instance components and compares result codes and outputs
 * with expected outcomes. The table covers ordinary calls on bolt.1 first, then calls with bad
 * arguments, and holds them as lambdas that run only when RunTable is given the rows. Two adapter
 * subclasses, installed for component types declared inside the tests, show which results follow
 * from an overridden method. The other tests watch host calls, reference counts and log records,
 * so they fetch the adapter under test first and start watching afterwards.
 */
#include <gtest/gtest.h>

#include "KORHostFaults.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORPhyPrdObjectAdaptForInst.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

using InstanceAdapter = Navigation;

// The expected values imply the structure: bolt.1 sits in arm and has bolt as its reference,
// bolt.2 is in arm too, and bolt.3 turns up under root but not under arm.
TEST_F(InstanceAdapter, BehaviourTable) {
  KORIPrdObject_var bolt1 = Prd("bolt.1");
  KORIPrdObject_var arm = Prd("arm"), root = Prd("root"), other = Prd("other");
  KORIPrdObject_var bolt = Prd("bolt"), arm1 = Prd("arm.1");
  // Borrowed from bolt1. The lambdas capture p, the handles and the lists by reference, so these
  // must stay in scope until RunTable returns.
  KORIPrdObject* p = bolt1;
  // One context per list, so that the three context queries below differ in nothing but where they
  // look.
  KORListValKORBaseUnknown_var inArm, inRoot, inOther;
  inArm.Append(KORBaseUnknown_var(arm));
  inRoot.Append(KORBaseUnknown_var(root));
  inOther.Append(KORBaseUnknown_var(other));
  const std::vector<Row> rows = {
      {"father is the father reference, queried for iid",
       [&] { return Yield([&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); }); },
       {S_OK, "arm:KORIPrdObject"}},
      {"father for another iid",
       [&] {
         // Same father as in the row above but another interface, which shows that the caller's
         // iid decides what comes back and that no fixed interface is returned.
         return Yield([&](auto& o) { return p->GetFatherProduct(o, IID_KORIPLMClientCoreEntity); });
       },
       {S_OK, "arm:KORIPLMClientCoreEntity"}},
      {"father lacking iid gives the modeler query's code",
       [&] { return Yield([&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdInstance); }); },
       {E_NOINTERFACE, ""}},
      {"root father is the direct father",
       [&] { return Yield([&](auto& o) { return p->GetRootFather(o, IID_KORIPrdObject); }); },
       {S_OK, "arm:KORIPrdObject"}},
      {"reference",
       [&] { return Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); }); },
       {S_OK, "bolt:KORIPrdObject"}},
      {"reference lacking iid",
       [&] {
         // The reference bolt is found, but it does not offer KORIPrdInstance, so the failed query
         // leaves the output empty.
         return Yield([&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdInstance); });
       },
       {E_NOINTERFACE, ""}},
      {"IsReference", [&] { return Boolean(p->IsReference()); }, {FALSE, ""}},
      {"IsRoot", [&] { return Boolean(p->IsRoot()); }, {FALSE, ""}},
      {"FindInstance in the father",
       [&] { return Yield([&](auto& o) { return p->FindInstance(arm, o, IID_KORIPrdObject); }); },
       {S_OK, "bolt.1:KORIPrdObject"}},
      {"FindInstance in a context above the father",
       [&] {
         // The father is arm, so a hit with root as context means the search goes deeper than the
         // context's direct children.
         return Yield([&](auto& o) { return p->FindInstance(root, o, IID_KORIPrdInstance); });
       },
       {S_OK, "bolt.1:KORIPrdInstance"}},
      {"FindInstance elsewhere gives the service's failure",
       [&] { return Yield([&](auto& o) { return p->FindInstance(other, o, IID_KORIPrdObject); }); },
       {E_FAIL, ""}},
      {"GetInstances is E_FAIL and leaves a set pointer",
       [&] {
         // GetAllInstances answers a set pointer with E_INVALIDARG. GetInstances gives E_FAIL here
         // and also for the null pointer in the next row, so its code does not depend on the out
         // pointer.
         return Keep(iteratorSentinel,
                     [&](auto& o) { return p->GetInstances(o, IID_KORIPrdObject); });
       },
       {E_FAIL, "untouched"}},
      {"GetInstances with a null pointer",
       [&] {
         return YieldIterator([&](auto& o) { return p->GetInstances(o, IID_KORIPrdObject); });
       },
       {E_FAIL, ""}},
      {"all instances of the reference",
       [&] {
         // Called on bolt.1, yet the answer covers the instances of its reference bolt: bolt.1
         // itself, its neighbour bolt.2, and bolt.3 from outside the arm.
         return YieldIterator([&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
       },
       {S_OK, "[bolt.1,bolt.2,bolt.3]"}},
      {"instances in the arm",
       [&] {
         // Of the three instances listed in the row above, bolt.3 drops out because it is not
         // below arm.
         return YieldIterator(
             [&](auto& o) { return p->GetAllInstancesInContexts(&inArm, o, IID_KORIPrdObject); });
       },
       {S_OK, "[bolt.1,bolt.2]"}},
      {"instances in the root",
       [&] {
         return YieldIterator(
             [&](auto& o) { return p->GetAllInstancesInContexts(&inRoot, o, IID_KORIPrdObject); });
       },
       {S_OK, "[bolt.1,bolt.2,bolt.3]"}},
      {"instances in an unrelated context",
       [&] {
         // No match is still a success with an empty iterator, whereas FindInstance with the same
         // unrelated object as context gives E_FAIL.
         return YieldIterator(
             [&](auto& o) { return p->GetAllInstancesInContexts(&inOther, o, IID_KORIPrdObject); });
       },
       {S_OK, "[]"}},
      {"instance of its reference", [&] { return Boolean(p->IsAnInstanceOf(bolt)); }, {TRUE, ""}},
      {"not an instance of another reference",
       [&] { return Boolean(p->IsAnInstanceOf(other)); },
       {FALSE, ""}},
      {"not an instance of an instance",
       [&] { return Boolean(p->IsAnInstanceOf(arm1)); },
       {FALSE, ""}},
      {"not an instance of nothing",
       [&] { return Boolean(p->IsAnInstanceOf(nullptr)); },
       {FALSE, ""}},
      // Out pointers set on entry and missing arguments.
      {"father: set out pointer",
       [&] {
         // This call succeeds with a null pointer, so the refusal comes from the pointer alone.
         // Leaving it as it was means the caller does not lose the object it already holds.
         return Keep(objectSentinel,
                     [&](auto& o) { return p->GetFatherProduct(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"root father: set out pointer",
       [&] {
         return Keep(objectSentinel,
                     [&](auto& o) { return p->GetRootFather(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"reference: set out pointer",
       [&] {
         return Keep(objectSentinel,
                     [&](auto& o) { return p->GetReferenceObject(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"FindInstance: set out pointer",
       [&] {
         // The context arm is one where bolt.1 is found, so only the set pointer can cause the
         // refusal.
         return Keep(objectSentinel,
                     [&](auto& o) { return p->FindInstance(arm, o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"FindInstance: null context",
       [&] {
         return Yield([&](auto& o) { return p->FindInstance(nullptr, o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, ""}},
      {"all instances: set out pointer",
       [&] {
         return Keep(iteratorSentinel,
                     [&](auto& o) { return p->GetAllInstances(o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, "untouched"}},
      {"in contexts: set out pointer",
       [&] {
         return Keep(iteratorSentinel, [&](auto& o) {
           return p->GetAllInstancesInContexts(&inArm, o, IID_KORIPrdObject);
         });
       },
       {E_INVALIDARG, "untouched"}},
      {"in contexts: null list",
       [&] {
         // A null list is an error, but a list without entries is accepted, as
         // AnEmptyContextListStillReachesTheNavigator checks.
         return YieldIterator(
             [&](auto& o) { return p->GetAllInstancesInContexts(nullptr, o, IID_KORIPrdObject); });
       },
       {E_INVALIDARG, ""}},
  };
  RunTable(rows);
}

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
