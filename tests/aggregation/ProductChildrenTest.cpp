// The product children adapter over the example module's structure: the distinct
// references below a product, the instances under it and under them, and the
// visualised children.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AggregationFixture.h"
#include "KORHostFaults.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPrdNavigator.h"
#include "KORPhyPrdObjectAdaptForInst.h"
#include "KORPhyPrdProductChildrenAdapt.h"

namespace agg {
namespace {

// An instance whose adapter says that it instantiates Target(): with it a test makes a
// structure in which a product is reached again below itself, which the session itself
// refuses to build.
class LoopBackInstanceObject : public KORPhyPrdObjectAdaptForInst {
 public:
  static KORBaseUnknown*& Target() {
    static KORBaseUnknown* target = nullptr;  // lent by the test
    return target;
  }
  KORUnicodeString GetBaseTypeName() const override { return "PLMCoreInstance"; }
  HRESULT GetReferenceObject(KORBaseUnknown*& reference, const IID& iid) override {
    if (reference || !Target()) return E_INVALIDARG;
    void* out = nullptr;
    const HRESULT hr = Target()->QueryInterface(iid, &out);
    reference = static_cast<KORBaseUnknown*>(out);
    return hr;
  }
};

// A product children adapter whose references list is B alone.
class OnlyB : public KORPhyPrdProductChildrenAdapt {
 public:
  static KORBaseUnknown*& Listed() {
    static KORBaseUnknown* listed = nullptr;  // lent by the test
    return listed;
  }
  HRESULT GetAllChildrenReferences(KORListValKORBaseUnknown_var& list) override {
    list.RemoveAll(1);
    list.Append(KORBaseUnknown_var(Listed()));
    return S_OK;
  }
};

class ProductChildren : public Aggregation {
 protected:
  static void SetUpTestSuite() {
    Aggregation::SetUpTestSuite();
    KORExtensionDictionary::DeclareType("LoopBackInstance", "VltProductInstance");
    KORExtensionDictionary::Install("LoopBackInstance", IID_KORIPrdObject,
                                    &KORCreateExtension<LoopBackInstanceObject>);
  }
  void TearDown() override { LoopBackInstanceObject::Target() = nullptr; }

  // W gets an instance that leads back to P.
  void LoopBackToP() {
    s.Instance("back.1", "LoopBackInstance", "W", "E");
    LoopBackInstanceObject::Target() = s.Get("P");
  }

  struct Lists {
    HRESULT referencesCode;
    std::string references;
    HRESULT instancesCode;
    std::string instances;
  };
  // Both list operations on id, each into a list that held something before.
  Lists BothLists(const std::string& id) {
    KORIPrdProductChildren_var children = Children(id);
    KORListValKORBaseUnknown_var references, instances;
    references.Append(KORBaseUnknown_var(s.Get("E")));
    instances.Append(KORBaseUnknown_var(s.Get("E")));
    const HRESULT r = children->GetAllChildrenReferences(references);
    const HRESULT i = children->GetAllChildrenFirstInstances(instances);
    return {r, Ids(references), i, Ids(instances)};
  }
};

TEST_F(ProductChildren, ListsEachReferenceOnceAndTheInstancesUnderThem) {
  struct Case {
    const char* name;
    const char* product;
    bool loopBack;
    Lists expected;
  };
  const Case cases[] = {
      // B is met three times and walked once; the groups of instances follow the
      // reverse of the references' order, after P's own.
      {"P", "P", false, {S_OK, "A,B,W", S_OK, "a.1,b.1,w.1,b.2,b.3"}},
      {"a reference without instances", "E", false, {S_OK, "", S_OK, ""}},
      {"a leaf reached from above", "W", false, {S_OK, "", S_OK, ""}},
      // Below an instance: the references below the instance's reference, which is not
      // listed itself; instance lists are for references only (the list stays).
      {"an instance", "a.1", false, {S_OK, "B,W", E_INVALIDARG, "E"}},
      // P is reached again below itself (the last case: the loop stays in the
      // structure): the walk ends, P is listed, and its own instances come twice.
      {"P reached again below itself",
       "P",
       true,
       {S_OK, "A,B,W,P", S_OK, "a.1,b.1,a.1,b.1,back.1,w.1,b.2,b.3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.loopBack) LoopBackToP();
    KORTestKit::RefSnapshot before;
    const Lists got = BothLists(c.product);
    EXPECT_EQ(got.referencesCode, c.expected.referencesCode);
    EXPECT_EQ(got.references, c.expected.references);
    EXPECT_EQ(got.instancesCode, c.expected.instancesCode);
    EXPECT_EQ(got.instances, c.expected.instances);
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

TEST_F(ProductChildren, ReferencesAreBaseObjectsThatAnswerForTheReference) {
  KORListValKORBaseUnknown_var references;
  ASSERT_EQ(Children("P")->GetAllChildrenReferences(references), S_OK);
  ASSERT_EQ(references.Size(), 3);
  for (int i = 1; i <= references.Size(); ++i) {
    KORBaseUnknown* element = references[i];
    SCOPED_TRACE(Ids(references));
    EXPECT_EQ(element, element->GetImpl(0));
    EXPECT_TRUE(!!KORIPLMProducts_var(element));
    KORIPrdObject_var object(element);
    ASSERT_TRUE(!!object);
    EXPECT_EQ(object->IsReference(), TRUE);
  }
}

TEST_F(ProductChildren, AChildWhoseReferenceCannotBeHadFailsBothListsEmpty) {
  // b.2 (A's first instance) gives B before b.3 fails: what was collected goes too.
  Component("b.3")->RemoveInterface(IID_KORIPLMClientCoreInstance);
  KORTestKit::RefSnapshot before;
  const Lists got = BothLists("P");
  EXPECT_EQ(got.referencesCode, E_FAIL);
  EXPECT_EQ(got.references, "");
  EXPECT_EQ(got.instancesCode, E_FAIL);
  EXPECT_EQ(got.instances, "");
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(ProductChildren, ADerivedReferencesListChangesWhereInstancesAreCollected) {
  // GetAllChildrenFirstInstances takes its references from the virtual call.
  KORExtensionDictionary::DeclareType("OnlyBProduct", "VltProduct");
  OnlyB::Listed() = s.Get("B");
  KORExtensionDictionary::Install("OnlyBProduct", IID_KORIPrdProductChildren,
                                  &KORCreateExtension<OnlyB>);
  s.Reference("Q", "OnlyBProduct").Instance("a.2", "VltProductInstance", "Q", "A");
  KORListValKORBaseUnknown_var instances;
  EXPECT_EQ(Children("Q")->GetAllChildrenFirstInstances(instances), S_OK);
  EXPECT_EQ(Ids(instances), "a.2,w.1");
}

TEST_F(ProductChildren, AFailingNextContributesNothingAndNoFailure) {
  KORTestKit::HostTrace trace;
  KORHostFaults::FailOperation("KORIPrdIterator::Next", E_UNEXPECTED);
  const Lists got = BothLists("P");
  EXPECT_EQ(got.referencesCode, S_OK);
  EXPECT_EQ(got.references, "");
  EXPECT_EQ(got.instancesCode, S_OK);
  EXPECT_EQ(got.instances, "");
  EXPECT_GT(KORHostFaults::CallsOf("KORIPrdIterator::Next"), 0);
}

TEST_F(ProductChildren, AnIteratorThatCannotBeHadFailsBothLists) {
  KORTestKit::HostTrace trace;
  KORHostFaults::FailOperation("KORIPLMProducts::Iterator", E_UNEXPECTED);
  const Lists got = BothLists("P");
  EXPECT_EQ(got.referencesCode, E_FAIL);
  EXPECT_EQ(got.references, "");
  EXPECT_EQ(got.instancesCode, E_FAIL);
  EXPECT_EQ(got.instances, "");
}

TEST_F(ProductChildren, AComponentWithoutProductsOrObjectHasNoReferences) {
  for (const IID* removed : {&IID_KORIPLMProducts, &IID_KORIPrdObject}) {
    SCOPED_TRACE(KORTestKit::ToString(*removed));
    Component("P")->RemoveInterface(*removed);
    KORListValKORBaseUnknown_var references;
    references.Append(KORBaseUnknown_var(s.Get("E")));
    EXPECT_EQ(Children("P")->GetAllChildrenReferences(references), E_FAIL);
    EXPECT_EQ(references.Size(), 0);
    Component("P")->RestoreInterface(*removed);
  }
}

// Under the sanitizers every allocation costs tens of times as much, and the chain is
// two million objects and four million extensions: there it is shorter, though still
// far deeper than a walk of one call level per reference could go on this stack.
#if defined(__SANITIZE_THREAD__)
constexpr int kChainDepth = 50000;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kChainDepth = 100000;
#else
constexpr int kChainDepth = 1000000;
#endif

// The walk keeps its levels on the heap: a chain of a million references is walked on
// a stack of 256 KiB, which a walk of one call level per reference would overflow
// before its first few thousand.
TEST_F(ProductChildren, AChainAMillionReferencesDeepCompletesInASmallStack) {
  const int depth = kChainDepth;
  KORTestKit::TestSession chain;
  chain.Reference("r0", "VltProduct");
  for (int k = 1; k <= depth; ++k) {
    const std::string id = "r" + std::to_string(k);
    chain.Reference(id, "VltProduct")
        .Instance("i" + std::to_string(k), "VltProductInstance", "r" + std::to_string(k - 1), id);
  }
  HRESULT hr = E_UNEXPECTED;
  int size = -1;
  std::string first, last;
  ASSERT_TRUE(KORTestKit::RunOnStack(256u << 10, [&] {
    KORIPrdProductChildren_var children(chain.Get("r0"));
    KORListValKORBaseUnknown_var references;
    hr = children->GetAllChildrenReferences(references);
    size = references.Size();
    if (size > 0) {
      first = KORPSObject::Of(references[1])->Id();
      last = KORPSObject::Of(references[size])->Id();
    }
  }));
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(size, depth);
  EXPECT_EQ(first, "r1");
  EXPECT_EQ(last, "r" + std::to_string(depth));
}

TEST_F(ProductChildren, VisualizedChildrenComeFromTheNavigator) {
  struct Case {
    const char* name;
    const char* product;
    const char* removedFrom;  // the component that loses an interface, or null
    const IID* removed;
    const char* failing;  // a host operation that fails, or null
    HRESULT code;
    std::string children;
  };
  const Case cases[] = {
      {"a reference: its own children", "P", nullptr, nullptr, nullptr, S_OK, "a.1,b.1"},
      {"an instance: its father's children", "b.2", nullptr, nullptr, nullptr, S_OK, "b.2,b.3"},
      // No father: the navigator is asked with an empty list and answers for it.
      {"an instance without a father", "b.2", "b.2", &IID_KORIPLMClientCoreInstance, nullptr, S_OK,
       ""},
      {"no navigator", "P", "P", &IID_KORIPrdNavigator, nullptr, E_FAIL, "null"},
      {"the navigator yields nothing", "P", nullptr, nullptr,
       "KORIPrdNavigator::IterateVisualizedChildren", E_FAIL, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KORTestKit::HostTrace trace;
    if (c.failing) KORHostFaults::FailOperation(c.failing, E_UNEXPECTED);
    if (c.removedFrom) Component(c.removedFrom)->RemoveInterface(*c.removed);
    KORIPrdProductChildren_var children = Children(c.product);
    KORTestKit::RefSnapshot before;
    KORIPrdIterator* iterator = nullptr;
    const HRESULT hr = children->GetAllVisualizedChildren(iterator, IID_KORIPrdObject);
    EXPECT_EQ(hr, c.code);
    EXPECT_EQ(Drain(iterator), c.children);
    EXPECT_EQ(before.ChangesSince(), "");
    EXPECT_EQ(KORHostFaults::CallsOf("KORIPrdNavigator::IterateVisualizedChildren"),
              c.removed == &IID_KORIPrdNavigator ? 0 : 1);
    if (c.removedFrom) Component(c.removedFrom)->RestoreInterface(*c.removed);
  }
}

TEST_F(ProductChildren, VisualizedChildrenWithASetOutPointerAskNothing) {
  KORIPrdProductChildren_var children = Children("P");
  KORIPrdIterator* sentinel = nullptr;
  ASSERT_EQ(Products("B")->Iterator(sentinel, IID_KORIPrdObject, 0), S_OK);
  KORIPrdIterator_var held(KORAttach, sentinel);
  KORIPrdIterator* iterator = sentinel;
  KORTestKit::HostTrace trace;
  EXPECT_EQ(children->GetAllVisualizedChildren(iterator, IID_KORIPrdObject), E_INVALIDARG);
  EXPECT_EQ(iterator, sentinel);
  EXPECT_EQ(KORHostFaults::CallCount(), 0);
}

using ProductChildrenDeathTest = ProductChildren;

TEST_F(ProductChildrenDeathTest, VisualizedChildrenOfAComponentWithoutProductObjectStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  KORIPrdProductChildren_var children = Children("P");
  Component("P")->RemoveInterface(IID_KORIPrdObject);
  KORIPrdIterator* iterator = nullptr;
  EXPECT_EXIT(
      children->GetAllVisualizedChildren(iterator, IID_KORIPrdObject), testing::ExitedWithCode(3),
      "fatal error: AssertionFailed:!!product \\(.*KORPhyPrdProductChildrenAdapt\\.cpp:.*\\)");
  Component("P")->RestoreInterface(IID_KORIPrdObject);
}

}  // namespace
}  // namespace agg
