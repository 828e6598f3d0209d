// The host's knowledgeware layer: values, types and the type dictionary, the session's
// knowledgeware instance and model attributes over one attribute store, the recursive
// visitor's depth, the provider collectors, and the base adapter's defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KORFLPKweInstanceAdapter.h"
#include "KORGlobalFunctions.h"
#include "KORHostFaults.h"
#include "KORHostServices.h"
#include "KORICollectProviders.h"
#include "KORIInstance.h"
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIParmProvider.h"
#include "KORIPrdIterator.h"
#include "KORIPsiModelAttributes.h"
#include "KORModelProviderCollector.h"
#include "KORNamedProvider.h"
#include "KORPSProviders.h"
#include "KORPSTypes.h"
#include "KORRecordingVisitor.h"
#include "KORStdRecursiveVisitor.h"
#include "KORTestKit.h"
#include "KORTestSession.h"

namespace {

using KORTestKit::RecordingVisitor;

// The publisher of the test types: a reference hands over the instances and
// representation instances under it, an instance its reference. The protected
// internals are opened for the tests.
class ChildrenPublisher : public KORFLPKweInstanceAdapter {
 public:
  // Hands over one level only and ignores the depth argument; going deeper is the work of the
  // visitor passed in, as the recursion test does with KORStdRecursiveVisitor.
  void VisitChildren(KORIVisitor* visitor, int) override {
    const KORPSObject* self = KORPSObject::Of(this);
    // An instance has a single child, the reference it instantiates, so the walk alternates: root
    // gives a.1, a.1 gives a, a gives b.1 and shape.1.
    if (self->Kind() == KORPSKind::Instance) {
      visitor->Visit(self->Instantiated());
      return;
    }
    // The result of Visit is not read, so a visitor that refuses one child is still offered its
    // siblings.
    for (KORPSObject* child : self->Session()->ChildrenOf(self)) visitor->Visit(child);
  }
  using KORFLPKweInstanceAdapter::GetValueInternal;
  using KORFLPKweInstanceAdapter::ListSupportedTypesInternal;
  using KORFLPKweInstanceAdapter::SetValueInternal;
};

using KORTestKit::NamedProvider;

// An object that is no provider.
class Plain : public KORBaseUnknown {
 public:
  const char* IsA() const override { return "Plain"; }
};

// Types live in the host's static dictionary and are declared once for the suite, while the
// session is a member and is built anew for each test. Attributes set in one test are therefore
// gone in the next, but changes to the static registries (types, views, providers) stay until the
// test undoes them.
class Knowledgeware : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The base types come first because the four types below name them as parents.
    KORPSSession::DeclareBaseTypes();
    KORExtensionDictionary::DeclareType("KweProduct", "PLMCoreReference");
    KORExtensionDictionary::DeclareType("KweInstance", "PLMCoreInstance");
    KORExtensionDictionary::DeclareType("KweRep", "PLMCoreRepReference");
    KORExtensionDictionary::DeclareType("KweRepInstance", "PLMCoreRepInstance");
    // The representation types get no publisher, so a walk stops at shape.1 and never reports
    // shape itself.
    for (const char* type : {"KweProduct", "KweInstance"})
      KORExtensionDictionary::Install(type, IID_KORIParmPublisher,
                                      &KORCreateExtension<ChildrenPublisher>);
  }
  // root -> a.1 -> a -> b.1 -> b -> c.1 -> c, with a representation instance under a.
  void SetUp() override {
    // The arguments of Instance and RepInstance are the id, the type, the parent and the
    // instantiated reference. Under a, b.1 is added before shape.1, and the tests expect the
    // children in that order.
    s.Reference("root", "KweProduct")
        .Reference("a", "KweProduct")
        .Reference("b", "KweProduct")
        .Reference("c", "KweProduct")
        .RepReference("shape", "KweRep")
        .Instance("a.1", "KweInstance", "root", "a")
        .Instance("b.1", "KweInstance", "a", "b")
        .Instance("c.1", "KweInstance", "b", "c")
        .RepInstance("shape.1", "KweRepInstance", "a", "shape");
  }
  KORTestKit::TestSession s;
};

TEST(KnowledgewareValues, EachKindConvertsToTheOthers) {
  // Each row holds one value and its four readings. Numbers are TRUE when they are not zero, so
  // 0.1 + 0.2 is TRUE although its integer is 0. Strings are TRUE only for "true" and "1" among
  // these rows: "42" reads as the integer 42 and yet as FALSE. A string is a number as a whole or
  // not at all, so "4x" gives 0 and not 4.
  const struct {
    const char* name;
    KORPSValue value;
    KORBoolean asBoolean;
    long long asInteger;
    double asReal;
    const char* asString;
  } cases[] = {
      {"true", KORPSValue::OfBoolean(true), TRUE, 1, 1.0, "true"},
      {"false", KORPSValue::OfBoolean(false), FALSE, 0, 0.0, "false"},
      {"negative integer", KORPSValue::OfInteger(-3), TRUE, -3, -3.0, "-3"},
      {"zero", KORPSValue::OfInteger(0), FALSE, 0, 0.0, "0"},
      {"real truncated toward zero", KORPSValue::OfReal(-2.75), TRUE, -2, -2.75, "-2.75"},
      {"real without a short form", KORPSValue::OfReal(0.1 + 0.2), TRUE, 0, 0.1 + 0.2,
       "0.30000000000000004"},
      {"numeric string", KORPSValue::OfString("42"), FALSE, 42, 42.0, "42"},
      {"string true", KORPSValue::OfString("true"), TRUE, 0, 0.0, "true"},
      {"string one", KORPSValue::OfString("1"), TRUE, 1, 1.0, "1"},
      {"other string", KORPSValue::OfString("4x"), FALSE, 0, 0.0, "4x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KORIValue_var value = KORGlobalFunctions::NewValue(c.value);
    ASSERT_TRUE(!!value);
    EXPECT_EQ(value->GetKind(), c.value.kind);
    EXPECT_EQ(value->ValueAsBoolean(), c.asBoolean);
    EXPECT_EQ(value->ValueAsInteger(), c.asInteger);
    // The comparison is exact, without a tolerance: a real must come back as the same double, and
    // a string such as "42" must parse to precisely 42.0.
    EXPECT_EQ(value->ValueAsReal(), c.asReal);
    EXPECT_EQ(value->ValueAsString().Text(), c.asString);
  }
}

TEST(KnowledgewareTypes, TheDictionaryFindsDeclaredTypesOnly) {
  KORITypeDictionary_var dictionary = KORGlobalFunctions::GetTypeDictionary();
  ASSERT_TRUE(!!dictionary);
  // The handle named missing starts out filled on purpose: the failed search below can only show
  // that a miss empties the handle if there was something in it.
  KORIType_var positioned, again, missing = KORPSTypes::Find("Positioned3DObject", "Standard");
  EXPECT_EQ(dictionary->FindTypeByNames("Positioned3DObject", "Standard", positioned), S_OK);
  ASSERT_TRUE(!!positioned);
  EXPECT_EQ(positioned->Name().Text(), "Positioned3DObject");
  EXPECT_EQ(positioned->PackageName().Text(), "Standard");
  dictionary->FindTypeByNames("Positioned3DObject", "Standard", again);
  EXPECT_EQ(positioned.Get(), again.Get()) << "one object per type";
  // The name alone does not find it, and a found handle is emptied by a miss.
  EXPECT_EQ(dictionary->FindTypeByNames("Positioned3DObject", "PLMCore", missing), E_FAIL);
  EXPECT_TRUE(!missing);

  // The type is taken out of the shared registry while positioned still holds it, which separates
  // the life of the object from its entry in the dictionary.
  KORPSTypes::Forget("Positioned3DObject", "Standard");
  EXPECT_EQ(dictionary->FindTypeByNames("Positioned3DObject", "Standard", again), E_FAIL);
  EXPECT_EQ(positioned->Name().Text(), "Positioned3DObject") << "a held type stays valid";
  // Declares the type again, since later tests search for Positioned3DObject in the same registry.
  KORPSTypes::Declare("Positioned3DObject", "Standard");
  EXPECT_EQ(dictionary->FindTypeByNames("Positioned3DObject", "Standard", again), S_OK);

  KORTestKit::HostTrace trace;
  // The function returns a handle and no HRESULT, so an empty handle is the only way the planned
  // failure can show.
  KORHostFaults::FailOperation("KORGlobalFunctions::GetTypeDictionary", E_FAIL);
  EXPECT_TRUE(!KORGlobalFunctions::GetTypeDictionary());
}

TEST_F(Knowledgeware, InstanceAndModelAttributesShareTheSessionsStore) {
  // Both interfaces are asked from the same object, so a value written through one must be seen by
  // the other and by FindAttribute, which reads the object directly.
  KORPSObject* a1 = s.Get("a.1");
  KORIInstance_var instance(a1);
  KORIPsiModelAttributes_var model(a1);
  ASSERT_TRUE(!!instance && !!model);

  EXPECT_EQ(
      instance->SetAttributeValue("Length", KORGlobalFunctions::NewValue(KORPSValue::OfReal(2.5))),
      S_OK);
  ASSERT_NE(a1->FindAttribute("Length"), nullptr);
  EXPECT_EQ(a1->FindAttribute("Length")->real, 2.5);

  EXPECT_EQ(model->SetBooleanAttribute("V_IsFixedInstance", TRUE), S_OK);
  // GetAttributeValue returns a raw pointer whose reference belongs to the caller. KORAttach takes
  // that reference over without adding one, so the handle's release balances it.
  KORIValue_var fixed(KORAttach, instance->GetAttributeValue("V_IsFixedInstance"));
  ASSERT_TRUE(!!fixed);
  EXPECT_EQ(fixed->ValueAsBoolean(), TRUE);

  EXPECT_EQ(instance->SetAttributeValue("V_IsFixedInstance",
                                        KORGlobalFunctions::NewValue(KORPSValue::OfBoolean(false))),
            S_OK);
  // Starts as TRUE so that the FALSE expected below must have been written by the call.
  unsigned char read = TRUE;
  EXPECT_EQ(model->GetBooleanAttribute("V_IsFixedInstance", read), S_OK);
  EXPECT_EQ(read, FALSE);
  // Length holds the real 2.5. A KORIValue would convert it to TRUE, but the typed getter refuses
  // an attribute of another kind.
  EXPECT_EQ(model->GetBooleanAttribute("Length", read), E_FAIL) << "not a boolean";

  // A read-only attribute: the instance refuses, the model attributes write.
  a1->SetReadOnly("V_IsFixedInstance", true);
  EXPECT_EQ(instance->SetAttributeValue("V_IsFixedInstance",
                                        KORGlobalFunctions::NewValue(KORPSValue::OfBoolean(true))),
            E_FAIL);
  // Still the false stored before the attribute was locked: a refused write must leave the old
  // value in place.
  EXPECT_FALSE(a1->FindAttribute("V_IsFixedInstance")->boolean);
  EXPECT_EQ(model->SetBooleanAttribute("V_IsFixedInstance", TRUE), S_OK);
  EXPECT_TRUE(a1->FindAttribute("V_IsFixedInstance")->boolean);

  EXPECT_EQ(instance->SetAttributeValue("Length", KORIValue_var()), E_INVALIDARG);
  // An unknown name gives a null pointer, not a value object with some default in it.
  EXPECT_EQ(instance->GetAttributeValue("Missing"), nullptr);
}

TEST_F(Knowledgeware, AnInstanceHasViewsForItsOwnTypeAndTheAddedOnes) {
  KORIInstance_var instance(s.Get("a.1"));
  // The instance a.1 was created as KweInstance, but the type it answers to here is that of its
  // ancestor PLMCoreInstance.
  KORIType_var own = KORPSTypes::Find("PLMCoreInstance", "PLMCore");
  KORIType_var positioned = KORPSTypes::Find("Positioned3DObject", "Standard");
  KORIType_var referenceType = KORPSTypes::Find("PLMCoreReference", "PLMCore");
  // Sorts the answer into no view, the same interface pointer, or another object. The handle takes
  // over the returned reference, so each call gives back what it got.
  auto view = [&](const KORIType_var& type) {
    KORIInstance_var held(KORAttach, instance->GetInstanceForType(type));
    return !held ? std::string("none") : held.Get() == instance.Get() ? "itself" : "other";
  };
  EXPECT_EQ(view(own), "itself");
  EXPECT_EQ(view(referenceType), "none");
  EXPECT_EQ(view(KORIType_var()), "none");
  EXPECT_EQ(view(positioned), "none");
  KORPSTypes::AddView("PLMCoreInstance", "Positioned3DObject", "Standard");
  EXPECT_EQ(view(positioned), "itself") << "a view added on an ancestor type";
  // Views are registered per type and not per session, so the added one has to be removed by hand.
  KORPSTypes::RemoveView("PLMCoreInstance", "Positioned3DObject", "Standard");
  EXPECT_EQ(view(positioned), "none");
}

TEST_F(Knowledgeware, TheRecursiveVisitorGoesDownAsDeepAsItIsAllowed) {
  KORIParmPublisher_var root(s.Get("root"));
  // A depth of 1 means the direct children of root, and each step to an instance or to its
  // reference costs one level. The walk goes depth first: with 50 levels all that lies under b.1
  // comes before shape.1. The number in failAt counts visits from one, and 0 refuses nothing. With
  // 2 the object a is recorded and refused, so b.1 and shape.1 are never reached.
  const struct {
    int depth;
    int failAt;
    const char* visited;
  } cases[] = {
      {1, 0, "a.1"},
      {2, 0, "a.1,a"},
      {3, 0, "a.1,a,b.1,shape.1"},
      {50, 0, "a.1,a,b.1,b,c.1,c,shape.1"},
      // A refused object is not walked below.
      {50, 2, "a.1,a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " levels, refusal at " + std::to_string(c.failAt));
    // Taken before the recorder and the wrapper exist and compared after the inner block has
    // ended, so both must be dead by then and every object visited must have its old count.
    KORTestKit::RefSnapshot before;
    {
      KORHeldRef<RecordingVisitor> recorder(KORAttach, new RecordingVisitor(c.failAt));
      KORIVisitor_var wrapper(KORAttach, new KORStdRecursiveVisitor(recorder.Get(), c.depth));
      // The 0 has no effect on this publisher; the limit under test is the one given to the
      // wrapper.
      root->VisitChildren(wrapper, 0);
      EXPECT_EQ(recorder->Joined(), c.visited);
    }
    EXPECT_EQ(before.ChangesSince(), "");
  }
  KORIVisitor_var wrapper(KORAttach, new KORStdRecursiveVisitor(nullptr, 50));
  EXPECT_EQ(wrapper->Visit(s.Get("a")), S_OK) << "nothing wrapped: nothing to do";
}

TEST_F(Knowledgeware, PublisherDefaults) {
  KORIParmPublisher_var a(s.Get("a"));
  KORListValKORBaseUnknown_var children;
  EXPECT_EQ(a->RetrieveDirectChildren(children), S_OK);
  // ChildrenPublisher overrides VisitChildren alone, so the other answers in this test come from
  // the base adapter. The list counts from 1, hence children[1] and children[2].
  ASSERT_EQ(children.Size(), 2);
  EXPECT_EQ(KORPSObject::Of(children[1])->Id(), "b.1");
  EXPECT_EQ(KORPSObject::Of(children[2])->Id(), "shape.1");
  EXPECT_EQ(a->AllowUserAppend(), FALSE);
  EXPECT_TRUE(!a->GetFactory());
  EXPECT_EQ(a->AddComponent(KORBaseUnknown_var(s.Get("b"))), E_NOTIMPL);
}

TEST_F(Knowledgeware, TheBaseAdapterTypesAndValuatesThroughTheInstance) {
  KORIParmPublisher_var publisher(s.Get("a.1"));
  // The downcast is valid only because the suite installed ChildrenPublisher for KweInstance. It
  // is needed to reach the internals that the class makes public.
  ChildrenPublisher* adapter = static_cast<ChildrenPublisher*>(publisher.Get());
  KORIType_var own = KORPSTypes::Find("PLMCoreInstance", "PLMCore");
  EXPECT_EQ(adapter->TypeInternal().Get(), own.Get());
  KORListValKORIType_var types;
  EXPECT_EQ(adapter->ListSupportedTypesInternal(types), S_OK);
  ASSERT_EQ(types.Size(), 1);
  EXPECT_EQ(types[1].Get(), own.Get());

  EXPECT_EQ(
      adapter->SetValueInternal("Mass", KORGlobalFunctions::NewValue(KORPSValue::OfInteger(7))),
      S_OK);
  KORIValue* read = nullptr;
  EXPECT_EQ(adapter->GetValueInternal("Mass", read), S_OK);
  KORIValue_var held(KORAttach, read);
  ASSERT_TRUE(!!held);
  EXPECT_EQ(held->ValueAsInteger(), 7);
  KORIValue* missing = nullptr;
  EXPECT_EQ(adapter->GetValueInternal("Volume", missing), E_FAIL);
  EXPECT_EQ(adapter->SetValueInternal("Mass", KORIValue_var()), E_INVALIDARG);

  KORListValKORUnicodeString names;
  EXPECT_EQ(adapter->List(names), S_OK);
  // Only Mass is listed: neither the failed read of Volume nor the refused empty value has left an
  // attribute behind.
  ASSERT_EQ(names.Size(), 1);
  EXPECT_EQ(names[1].Text(), "Mass");
  // The modeler key is the declared type of the object, KweInstance, unlike TypeInternal above,
  // which gives PLMCoreInstance.
  EXPECT_EQ(std::string(adapter->GetModelerKey().CastToCharPtr()), "KweInstance");
  EXPECT_EQ(adapter->GetOwner(), nullptr);
  EXPECT_EQ(static_cast<KORBaseUnknown*>(adapter->GetRealObject()), s.Get("a.1"));
}

TEST_F(Knowledgeware, CollectorsHandOverTheProvidersOfTheirKind) {
  KORHeldRef<NamedProvider> product(KORAttach, new NamedProvider("ProductProvider"));
  KORHeldRef<NamedProvider> rep(KORAttach, new NamedProvider("RepProvider"));
  KORHeldRef<NamedProvider> onBase(KORAttach, new NamedProvider("BaseRepProvider"));
  KORHeldRef<Plain> plain(KORAttach, new Plain);
  KORPSProviders::Add(KORProductModelProviders, "KweProduct", product.Get());
  KORPSProviders::Add(KORRepModelProviders, "KweRep", rep.Get());
  // Plain is registered for the same kind and type as rep, so it can only be left out because it
  // does not answer IID_KORIParmProvider.
  KORPSProviders::Add(KORRepModelProviders, "KweRep", plain.Get());
  KORPSProviders::Add(KORRepModelProviders, "PLMCoreRepReference", onBase.Get());

  void* out = nullptr;
  ASSERT_EQ(KORInstantiateComponent("KORGenericProviderCollector", IID_KORICollectProviders, &out),
            S_OK);
  // The void pointer is first read as KORBaseUnknown and only then cast down, so that the compiler
  // can apply any pointer adjustment between the two classes. The handle takes over the reference
  // from the creation.
  KORICollectProviders_var collector(
      KORAttach, static_cast<KORICollectProviders*>(static_cast<KORBaseUnknown*>(out)));
  KORHeldRef<RecordingVisitor> recorder(KORAttach, new RecordingVisitor);
  // Taken after the registrations, so that only references left over by the collectors would show
  // as changes.
  KORTestKit::RefSnapshot before;
  EXPECT_EQ(collector->AppendProviders(KORBaseUnknown_var(s.Get("shape")), KORRepModelProviders,
                                       IID_KORIParmProvider, recorder.Get()),
            S_OK);
  EXPECT_EQ(recorder->Joined(), "RepProvider,BaseRepProvider") << "nearest type first, no Plain";
  recorder->Forget();
  // The object a is a product, and no representation provider is registered for its type: finding
  // none is a success with nothing visited, not an error.
  EXPECT_EQ(collector->AppendProviders(KORBaseUnknown_var(s.Get("a")), KORRepModelProviders,
                                       IID_KORIParmProvider, recorder.Get()),
            S_OK);
  EXPECT_EQ(recorder->Joined(), "");
  {
    // The inner block ends the collector's life before the snapshot is compared, so references it
    // held until then do not count as leaks.
    KORModelProviderCollector products{KORBaseUnknown_var(s.Get("a"))};
    EXPECT_EQ(products.AppendProductProvidersFor_KORIParmProvider(recorder.Get()), S_OK);
  }
  EXPECT_EQ(recorder->Joined(), "ProductProvider");
  EXPECT_EQ(before.ChangesSince(), "");

  // The provider registry outlives the test, and each entry has to be removed under the kind and
  // type it was added with. The count of 1 checked below shows that the registry has given its
  // reference back.
  KORPSProviders::Remove(KORProductModelProviders, "KweProduct", product.Get());
  KORPSProviders::Remove(KORRepModelProviders, "KweRep", rep.Get());
  KORPSProviders::Remove(KORRepModelProviders, "KweRep", plain.Get());
  KORPSProviders::Remove(KORRepModelProviders, "PLMCoreRepReference", onBase.Get());
  EXPECT_EQ(KORTestKit::RefCountOf(product.Get()), 1u);
}

TEST_F(Knowledgeware, AReferenceListsItsProductsAndRepresentationInstances) {
  KORIPLMProducts_var products(s.Get("a"));
  KORIPLMRepInstances_var reps(s.Get("a"));
  ASSERT_TRUE(!!products && !!reps);
  // Takes over the iterator and releases it on return, so the caller must not use the pointer
  // afterwards. The loop ends on a failing Next as well as on a successful one that yields an
  // empty item.
  auto ids = [](KORIPrdIterator* iterator) {
    KORIPrdIterator_var held(KORAttach, iterator);
    std::string joined;
    KORBaseUnknown_var item;
    while (SUCCEEDED(iterator->Next(item)) && !!item)
      joined += (joined.empty() ? "" : ",") + KORPSObject::Of(item)->Id();
    return joined;
  };
  KORIPrdIterator* iterator = nullptr;
  ASSERT_EQ(products->Iterator(iterator, CLSID_KORBaseUnknown, FALSE), S_OK);
  EXPECT_EQ(ids(iterator), "b.1");
  // The old pointer was given up inside ids, so it is cleared before it serves as an output
  // argument again.
  iterator = nullptr;
  ASSERT_EQ(reps->GetRepInstancesIterator(iterator), S_OK);
  EXPECT_EQ(ids(iterator), "shape.1");
  int count = 0;
  EXPECT_EQ(products->Count(count), S_OK);
  EXPECT_EQ(count, 1);
}

TEST_F(Knowledgeware, HostErrorsInTheLayerLeakNothing) {
  // These objects are made outside the operations, so the sweep fails only host calls of the
  // operations themselves. The operations run several times over the same objects and must be
  // repeatable.
  KORIInstance_var instance(s.Get("a.1"));
  KORIParmPublisher_var root(s.Get("root"));
  KORHeldRef<RecordingVisitor> recorder(KORAttach, new RecordingVisitor);
  const struct {
    const char* name;
    std::function<void()> op;
  } cases[] = {
      {"SetAttributeValue",
       [&] {
         instance->SetAttributeValue("Length",
                                     KORGlobalFunctions::NewValue(KORPSValue::OfInteger(3)));
       }},
      {"GetAttributeValue",
       [&] { KORIValue_var(KORAttach, instance->GetAttributeValue("Length")); }},
      {"recursive walk",
       [&] {
         KORIVisitor_var wrapper(KORAttach, new KORStdRecursiveVisitor(recorder.Get(), 50));
         root->VisitChildren(wrapper, 0);
       }},
      {"generic collector",
       [&] {
         void* out = nullptr;
         KORInstantiateComponent("KORGenericProviderCollector", IID_KORICollectProviders, &out);
         KORICollectProviders_var collector(
             KORAttach, static_cast<KORICollectProviders*>(static_cast<KORBaseUnknown*>(out)));
         // When the sweep makes the creation fail, out is null and the handle is empty; the
         // operation then has to end without calling through it.
         if (!!collector)
           collector->AppendProviders(KORBaseUnknown_var(s.Get("shape")), KORRepModelProviders,
                                      IID_KORIParmProvider, recorder.Get());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs the operation once more for each host call it makes, with that call failing: two host
    // calls give three runs, as the component tests show. The report is Ok only if no run leaks a
    // reference or swallows a host error.
    const KORTestKit::SweepReport report = KORTestKit::FaultSweep(c.op);
    EXPECT_TRUE(report.Ok()) << report.Describe();
  }
}

}  // namespace
