#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KORHostError.h"
#include "KORHostFaults.h"
#include "KORIMovable.h"
#include "KORIPLMClientCoreEntity.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIPLMClientCoreRepInstance.h"
#include "KORIPLMClientCoreSpecializedEntity.h"
#include "KORIPLMProducts.h"
#include "KORIPLMRepInstances.h"
#include "KORIPrdNavigator.h"
#include "KORMBNavigationServices.h"
#include "KORMathTransformation.h"
#include "KORPSSession.h"
#include "KORTestKit.h"
#include "KORTestSession.h"

namespace {

// The ids an iterator yields, "null" for no iterator; the iterator is released.
std::string Ids(KORIPrdIterator* iterator) {
  // Takes ownership before anything else, so the iterator is released on whichever path the
  // function returns.
  KORIPrdIterator_var held(KORAttach, iterator);
  if (!iterator) return "null";
  std::string ids;
  KORBaseUnknown_var item;
  // Stops at the first failure or empty item, so an iterator with nothing to yield gives "[]",
  // which differs from "null". Each call to Next replaces the item held before.
  while (SUCCEEDED(iterator->Next(item)) && !!item)
    ids += (ids.empty() ? "" : ",") + KORPSObject::Of(item)->Id();
  return "[" + ids + "]";
}

// The tests' component types, below the host's base types.
void DeclareTypes() {
  KORPSSession::DeclareBaseTypes();
  KORExtensionDictionary::DeclareType("SesProduct", "PLMCoreReference");
  KORExtensionDictionary::DeclareType("SesInstance", "PLMCoreInstance");
  KORExtensionDictionary::DeclareType("SesRep", "PLMCoreRepReference");
  KORExtensionDictionary::DeclareType("SesRepInstance", "PLMCoreRepInstance");
}

class Session : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { DeclareTypes(); }
  void SetUp() override {
    s.Reference("root", "SesProduct")
        .Reference("arm", "SesProduct")
        .Reference("bolt", "SesProduct")
        .Reference("other", "SesProduct")
        .RepReference("shape", "SesRep")
        .Instance("arm.1", "SesInstance", "root", "arm")
        .Instance("bolt.1", "SesInstance", "arm", "bolt",
                  KORMathTransformation::FromTranslation(1, 2, 3))
        .Instance("bolt.2", "SesInstance", "root", "bolt")
        .RepInstance("shape.1", "SesRepInstance", "bolt", "shape");
  }
  KORTestKit::TestSession s;
};

TEST_F(Session, ObjectsInCreationOrderWithTheirLinks) {
  std::vector<std::string> ids;
  for (const KORPSObject* object : s.Session().Objects()) ids.push_back(object->Id());
  // Creation order across all kinds: the five references first, then the four instances, as SetUp
  // made them.
  EXPECT_EQ(ids, (std::vector<std::string>{"root", "arm", "bolt", "other", "shape", "arm.1",
                                           "bolt.1", "bolt.2", "shape.1"}));
  const KORPSObject* bolt1 = s.Get("bolt.1");
  EXPECT_EQ(bolt1->Kind(), KORPSKind::Instance);
  EXPECT_EQ(bolt1->Father(), s.Get("arm"));
  EXPECT_EQ(bolt1->Instantiated(), s.Get("bolt"));
  EXPECT_EQ(bolt1->TypeName(), "SesInstance");
  EXPECT_TRUE(bolt1->Placement().IsEqual(KORMathTransformation::FromTranslation(1, 2, 3)));
  EXPECT_EQ(s.Get("shape.1")->Instantiated(), s.Get("shape"));
  EXPECT_EQ(s.Session().Find("nothing"), nullptr);
}

TEST_F(Session, RefusesWhatWouldBreakTheStructure) {
  KORPSSession& session = s.Session();
  // All the calls run while the table is being filled, before the loop looks at any result. They
  // share one session, so an object wrongly accepted by one row would be there for the rows after
  // it and for the size check below.
  const struct {
    const char* name;
    KORPSObject* added;
  } cases[] = {
      {"empty id", session.AddReference("", "SesProduct", "x")},
      {"used id", session.AddReference("root", "SesProduct", "x")},
      {"undeclared type", session.AddReference("x1", "NoSuchType", "x")},
      {"type of another kind", session.AddReference("x2", "SesInstance", "x")},
      {"missing father", session.AddInstance("x3", "SesInstance", "x", "nobody", "bolt")},
      {"father is an instance", session.AddInstance("x4", "SesInstance", "x", "arm.1", "bolt")},
      {"instance of a representation",
       session.AddInstance("x5", "SesInstance", "x", "root", "shape")},
      {"representation instance of a reference",
       session.AddRepInstance("x6", "SesRepInstance", "x", "root", "bolt")},
      {"instance of itself", session.AddInstance("x7", "SesInstance", "x", "bolt", "bolt")},
      {"cycle through the structure",
       session.AddInstance("x8", "SesInstance", "x", "bolt", "root")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.added, nullptr);
  }
  // Still the fixture's five references and four instances: a refused call leaves nothing behind.
  EXPECT_EQ(session.Objects().size(), 9u);
  // The counterpart to the refusals: other has no link to root, so placing root under it closes no
  // cycle.
  EXPECT_NE(session.AddInstance("ok", "SesInstance", "ok", "other", "root"), nullptr)
      << session.LastError();
}

TEST_F(Session, AttributesKeepTheirKindAndOrder) {
  KORPSObject* bolt = s.Get("bolt");
  bolt->SetAttribute("PLM_ExternalID", KORPSValue::OfString("B-1"));
  bolt->SetAttribute("V_mass", KORPSValue::OfReal(2.5));
  // Setting a name again replaces its value in place, so there are still two attributes and
  // PLM_ExternalID stays first.
  bolt->SetAttribute("PLM_ExternalID", KORPSValue::OfString("B-2"));
  ASSERT_EQ(bolt->Attributes().size(), 2u);
  EXPECT_EQ(bolt->Attributes()[0].first, "PLM_ExternalID");
  EXPECT_EQ(bolt->FindAttribute("PLM_ExternalID")->string, "B-2");
  EXPECT_EQ(bolt->FindAttribute("V_mass")->kind, KORPSValue::Real);
  EXPECT_EQ(bolt->FindAttribute("V_none"), nullptr);
}

// The exported functions take a lent text with its length: an id or a name with a null
// character in it is neither cut short nor taken for another.
TEST_F(Session, IdsAndNamesKeepEveryCharacter) {
  const std::string withNull("a\0b", 3);
  KORPSObject* added = s.Session().AddReference(withNull, "SesProduct", "Odd");
  ASSERT_NE(added, nullptr) << s.Session().LastError();
  EXPECT_EQ(s.Session().Find(withNull), added);
  EXPECT_EQ(s.Session().Find(KORString(withNull)), added);
  EXPECT_EQ(s.Session().Find("a"), nullptr);
  EXPECT_EQ(added->Id(), withNull);
  EXPECT_EQ(added->IdString().GetLengthInChar(), 3);
  EXPECT_EQ(s.Session().AddReference("a", "SesProduct", "A")->Id(), "a");

  added->SetAttribute(std::string("x\0y", 3), KORPSValue::OfInteger(1));
  added->SetAttribute("x", KORPSValue::OfInteger(2));
  EXPECT_EQ(added->FindAttribute(std::string("x\0y", 3))->integer, 1);
  EXPECT_EQ(added->FindAttribute("x")->integer, 2);
  added->SetReadOnly(std::string("x\0y", 3), true);
  EXPECT_TRUE(added->IsReadOnly(std::string("x\0y", 3)));
  EXPECT_FALSE(added->IsReadOnly("x"));
}

// The attributes by position, as a caller of another standard library reads them: 1 to
// AttributeCount(), any other position raises the host's error.
TEST_F(Session, AttributesByPosition) {
  KORPSObject* bolt = s.Get("bolt");
  bolt->SetAttribute("PLM_ExternalID", KORPSValue::OfString("B-1"));
  bolt->SetAttribute("V_mass", KORPSValue::OfReal(2.5));
  ASSERT_EQ(bolt->AttributeCount(), 2);
  EXPECT_TRUE(bolt->AttributeName(2) == "V_mass");
  EXPECT_EQ(bolt->AttributeValue(1).string, "B-1");
  const struct {
    const char* object;
    int position;
  } outside[] = {{"bolt", 0}, {"bolt", 3}, {"bolt", -1}, {"arm", 1}};
  for (const auto& c : outside) {
    SCOPED_TRACE(std::string(c.object) + " at " + std::to_string(c.position));
    EXPECT_THROW(s.Get(c.object)->AttributeName(c.position), KORHostError);
    EXPECT_THROW(s.Get(c.object)->AttributeValue(c.position), KORHostError);
  }
}

// A chain of references made from its top or from its bottom: each instance's check
// for a cycle looks at a reference or two, not at all that lies below (which made a
// chain built from the bottom cost the square of its depth), and a cycle is still
// refused at either end.
TEST(SessionCycles, DeepChainsFromEitherEndAreCheckedAndStillRefuseCycles) {
  // This suite does not use the Session fixture, so it declares the types it needs itself.
  KORPSSession::DeclareBaseTypes();
  KORExtensionDictionary::DeclareType("SesProduct", "PLMCoreReference");
  KORExtensionDictionary::DeclareType("SesInstance", "PLMCoreInstance");
  constexpr int kDepth = 20000;
  for (const bool fromTheTop : {true, false}) {
    SCOPED_TRACE(fromTheTop ? "from the top" : "from the bottom");
    KORPSSession session;
    // One more reference than there are links: r0 to r20000 for 20000 instances.
    for (int k = 0; k <= kDepth; ++k)
      ASSERT_NE(session.AddReference("r" + std::to_string(k), "SesProduct", ""), nullptr);
    for (int step = 1; step <= kDepth; ++step) {
      // Instance i(k) places r(k) under r(k-1). From the top, k runs from 1 to 20000; from the
      // bottom, step 1 gives k = 20000 and the last step gives k = 1, so both orders build the
      // same chain.
      const int k = fromTheTop ? step : kDepth + 1 - step;
      ASSERT_NE(session.AddInstance("i" + std::to_string(k), "SesInstance", "",
                                    "r" + std::to_string(k - 1), "r" + std::to_string(k)),
                nullptr)
          << session.LastError();
    }
    const std::string deepest = "r" + std::to_string(kDepth);
    // r0 already contains the deepest reference, so placing it below would close a cycle over the
    // whole chain. The next call does the same with r7, a reference inside the chain rather than
    // its end.
    EXPECT_EQ(session.AddInstance("back", "SesInstance", "", deepest, "r0"), nullptr);
    EXPECT_EQ(session.AddInstance("back.mid", "SesInstance", "", deepest, "r7"), nullptr);
    // A second path from top to bottom runs in the same direction as the chain, so it is no cycle
    // and must be accepted.
    EXPECT_NE(session.AddInstance("again", "SesInstance", "", "r0", deepest), nullptr);
    EXPECT_TRUE(session.IsWithin(session.Find(deepest), session.Find("r0")));
  }
}

// A hundred thousand attributes on one object, each set twice: setting and finding
// cost the same whatever the number of attributes (a search through them made this
// minutes long), and the order stays that of the first setting.
TEST_F(Session, AHundredThousandAttributesOnOneObject) {
  KORPSObject* bolt = s.Get("bolt");
  constexpr int kCount = 100000;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < kCount; ++i)
      bolt->SetAttribute("A" + std::to_string(i), KORPSValue::OfInteger(pass * kCount + i));
  const auto attributes = bolt->Attributes();
  ASSERT_EQ(attributes.size(), static_cast<std::size_t>(kCount));
  int inOrder = 0;
  for (int i = 0; i < kCount; ++i) {
    const auto& attribute = attributes[static_cast<std::size_t>(i)];
    inOrder += attribute.first == "A" + std::to_string(i) && attribute.second.integer == kCount + i;
  }
  EXPECT_EQ(inOrder, kCount);
  ASSERT_NE(bolt->FindAttribute("A77777"), nullptr);
  EXPECT_EQ(bolt->FindAttribute("A77777")->integer, kCount + 77777);
  EXPECT_EQ(bolt->FindAttribute("A100000"), nullptr);
  EXPECT_EQ(bolt->FindAttribute(""), nullptr);
  EXPECT_EQ(s.Get("arm")->FindAttribute("A1"), nullptr);
}

TEST_F(Session, ClientCoreLinks) {
  KORTestKit::RefSnapshot before;
  {
    KORIPLMClientCoreSpecializedEntity_var specialized(s.Get("bolt.1"));
    ASSERT_TRUE(!!specialized);
    KORHeldRef<KORIPLMClientCoreEntity> entity;
    EXPECT_EQ(specialized->FindBaseEntity("PLMCoreInstance", entity.Out()), S_OK);
    ASSERT_TRUE(!!entity);
    EXPECT_EQ(entity->BaseObjectNoCall(), s.Get("bolt.1"));
    KORHeldRef<KORIPLMClientCoreEntity> none;
    {
      // A type that the component is no kind of finds nothing, and is noted while tracing.
      KORTestKit::HostTrace trace;
      EXPECT_EQ(specialized->FindBaseEntity("PLMCoreReference", none.Out()), S_OK);
      EXPECT_EQ(KORHostFaults::MissedBaseTypes(), "PLMCoreReference\n");
      KORHeldRef<KORIPLMClientCoreEntity> found;
      EXPECT_EQ(specialized->FindBaseEntity("PLMCoreInstance", found.Out()), S_OK);
      EXPECT_EQ(KORHostFaults::MissedBaseTypes(), "PLMCoreReference\n");
    }
    EXPECT_EQ(KORHostFaults::MissedBaseTypes(), "");
    EXPECT_TRUE(!none);
    KORIPLMClientCoreEntity* set = entity.Get();
    EXPECT_EQ(specialized->FindBaseEntity("PLMCoreInstance", set), E_INVALIDARG);

    KORIPLMClientCoreInstance_var instance(entity.Get());
    KORHeldRef<KORIPLMClientCoreEntity> father, reference;
    EXPECT_EQ(instance->GetFatherEntity(father.Out()), S_OK);
    EXPECT_EQ(instance->GetReferenceEntity(reference.Out()), S_OK);
    EXPECT_EQ(father->BaseObjectNoCall(), s.Get("arm"));
    EXPECT_EQ(reference->BaseObjectNoCall(), s.Get("bolt"));
    KORHeldRef<KORBaseUnknown> modeler;
    EXPECT_EQ(reference->QueryModelerObject(IID_KORIPLMClientCoreSpecializedEntity, modeler.Out()),
              S_OK);
    EXPECT_EQ(modeler->BaseObjectNoCall(), s.Get("bolt"));
    EXPECT_EQ(reference->QueryModelerObject(IID_KORIPLMClientCoreInstance, modeler.Out()),
              E_NOINTERFACE);
    EXPECT_TRUE(!modeler);
    EXPECT_FALSE(!!KORIPLMClientCoreInstance_var(s.Get("bolt")));  // references are none

    KORIPLMClientCoreRepInstance_var rep(s.Get("shape.1"));
    KORHeldRef<KORIPLMClientCoreEntity> repFather, repReference;
    EXPECT_EQ(rep->GetFatherEntity(repFather.Out()), S_OK);
    EXPECT_EQ(rep->GetReferenceEntity(repReference.Out()), S_OK);
    EXPECT_EQ(repFather->BaseObjectNoCall(), s.Get("bolt"));
    EXPECT_EQ(repReference->BaseObjectNoCall(), s.Get("shape"));
  }
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(Session, NavigatorAndOccurrences) {
  KORTestKit::RefSnapshot before;
  {
    KORIPrdNavigator_var ofBolt(s.Get("bolt")), ofBolt1(s.Get("bolt.1")), ofRoot(s.Get("root"));
    EXPECT_EQ(Ids(ofBolt->IterateAllInstances(IID_KORIPLMClientCoreEntity)), "[bolt.1,bolt.2]");
    // Asked on an instance, the navigator answers for the reference it instantiates, so bolt.1
    // gives the same list as bolt.
    EXPECT_EQ(Ids(ofBolt1->IterateAllInstances(IID_KORIPLMClientCoreEntity)), "[bolt.1,bolt.2]");
    // The interface asked for also filters: the instances of bolt are product instances and do not
    // offer this one, so the iterator exists but yields nothing.
    EXPECT_EQ(Ids(ofBolt->IterateAllInstances(IID_KORIPLMClientCoreRepInstance)), "[]");
    KORListValKORBaseUnknown_var contexts;
    // An empty list of contexts gives an iterator that yields nothing, whereas a null list,
    // further down, gives no iterator at all.
    EXPECT_EQ(Ids(ofBolt->IterateAllInstancesInContexts(IID_KORIPLMClientCoreEntity, &contexts, 1,
                                                        nullptr)),
              "[]");
    // With arm as the context, bolt.2 drops out because its father is root.
    contexts.Append(KORBaseUnknown_var(s.Get("arm")));
    EXPECT_EQ(Ids(ofBolt->IterateAllInstancesInContexts(IID_KORIPLMClientCoreEntity, &contexts, 1,
                                                        nullptr)),
              "[bolt.1]");
    EXPECT_EQ(Ids(ofBolt->IterateAllInstancesInContexts(IID_KORIPLMClientCoreEntity, nullptr, 1,
                                                        nullptr)),
              "null");
    KORListValKORBaseUnknown_var products;
    products.Append(KORBaseUnknown_var(s.Get("root")));
    products.Append(KORBaseUnknown_var(s.Get("arm.1")));  // an instance stands for its reference
    // The children follow the order of the products: arm.1 and bolt.2 from root, then bolt.1 from
    // arm, which arm.1 stands for.
    EXPECT_EQ(Ids(ofRoot->IterateVisualizedChildren(IID_KORIPLMClientCoreEntity, products)),
              "[arm.1,bolt.2,bolt.1]");

    // bolt.1 is found in its father arm, in root by way of arm.1, and in itself. It is not found
    // in other, which is unconnected, nor in bolt, which it instantiates but does not lie under.
    const struct {
      const char* context;
      HRESULT expected;
    } occurrences[] = {
        {"arm", S_OK}, {"root", S_OK}, {"bolt.1", S_OK}, {"other", E_FAIL}, {"bolt", E_FAIL}};
    for (const auto& c : occurrences) {
      SCOPED_TRACE(c.context);
      KORHeldRef<KORBaseUnknown> occurrence;
      EXPECT_EQ(
          KORMBNavigationServices::FindOccurrenceInContext(
              s.Get("bolt.1"), s.Get(c.context), occurrence.Out(), IID_KORIPLMClientCoreEntity),
          c.expected);
      // The result must be empty exactly when the call fails.
      EXPECT_EQ(!occurrence, FAILED(c.expected));
    }
  }
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST_F(Session, IteratorEndsAndRefusesASetPointer) {
  // arm has a single instance, so the second successful position is already the end of the list.
  KORIPrdNavigator_var navigator(s.Get("arm"));
  KORIPrdIterator_var iterator(KORAttach,
                               navigator->IterateAllInstances(IID_KORIPLMClientCoreEntity));
  KORBaseUnknown* item = nullptr;
  ASSERT_EQ(iterator->Next(item), S_OK);
  EXPECT_EQ(KORPSObject::Of(item)->Id(), "arm.1");
  // item still holds the first answer, so the call is refused instead of overwriting it. The
  // pointer form hands out a reference, which the caller releases and resets to null before asking
  // again.
  EXPECT_EQ(iterator->Next(item), E_INVALIDARG);
  item->Release();
  item = nullptr;
  EXPECT_EQ(iterator->Next(item), E_FAIL);
  EXPECT_EQ(item, nullptr);
  // The handle form accepts a handle that is already set, but at the end of the list it must empty
  // it, or the caller would take root for an item.
  KORBaseUnknown_var handle(s.Get("root"));
  EXPECT_EQ(iterator->Next(handle), E_FAIL);
  EXPECT_TRUE(!handle);
}

// The iterators read the session's lists as they go: each yields what its list held
// when it was made, in creation order, and nothing that was added after.
TEST_F(Session, IteratorsYieldTheirListAsItWasWhenMade) {
  KORIPLMProducts_var root(s.Get("root")), bolt(s.Get("bolt"));
  KORIPrdNavigator_var ofBolt(s.Get("bolt"));
  KORIPLMRepInstances_var boltReps(s.Get("bolt"));
  auto products = [](KORIPLMProducts* p, unsigned char flag) {
    KORIPrdIterator* iterator = nullptr;
    EXPECT_EQ(p->Iterator(iterator, IID_KORIPLMClientCoreEntity, flag), S_OK);
    return iterator;
  };
  auto reps = [](KORIPLMRepInstances* r) {
    KORIPrdIterator* iterator = nullptr;
    EXPECT_EQ(r->GetRepInstancesIterator(iterator), S_OK);
    return iterator;
  };
  struct Case {
    const char* name;
    KORIPrdIterator* before;  // made before the additions below
    std::function<KORIPrdIterator*()> again;
    const char* old;
    const char* now;
  };
  Case cases[] = {
      {"instances under a reference", products(root, 0), [&] { return products(root, 0); },
       "[arm.1,bolt.2]", "[arm.1,bolt.2,late.1]"},
      {"and its representations", products(bolt, 1), [&] { return products(bolt, 1); }, "[shape.1]",
       "[late.2,shape.1,late.3]"},
      {"instances of a reference", ofBolt->IterateAllInstances(IID_KORIPLMClientCoreEntity),
       [&] { return ofBolt->IterateAllInstances(IID_KORIPLMClientCoreEntity); }, "[bolt.1,bolt.2]",
       "[bolt.1,bolt.2,late.1]"},
      {"representation instances", reps(boltReps), [&] { return reps(boltReps); }, "[shape.1]",
       "[shape.1,late.3]"},
  };
  s.Reference("late", "SesProduct")
      .Instance("late.1", "SesInstance", "root", "bolt")
      .Instance("late.2", "SesInstance", "bolt", "late")
      .RepInstance("late.3", "SesRepInstance", "bolt", "shape");
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ids(c.before), c.old);
    EXPECT_EQ(Ids(c.again()), c.now);
  }
}

// An item comes out of the iterator as the interface it was made for: into a handle of
// that interface without another query, into a handle of another one through its query.
TEST_F(Session, IteratorsHandOutTheirInterfaceWithoutAnotherQuery) {
  KORIPLMProducts_var root(s.Get("root"));
  KORIPrdIterator* made = nullptr;
  ASSERT_EQ(root->Iterator(made, IID_KORIPLMClientCoreEntity, 0), S_OK);
  KORIPrdIterator_var iterator(KORAttach, made);
  // Started after the iterator is made, so the calls needed to obtain it are not part of the
  // trace.
  KORTestKit::HostTrace trace;
  KORIPLMClientCoreEntity_var entity;
  ASSERT_EQ(iterator->Next(entity), S_OK);
  // Read before entity is used, so that only the calls made by Next are compared.
  EXPECT_EQ(KORHostFaults::CallTrace(), "KORIPrdIterator::Next\n");
  EXPECT_EQ(entity->BaseObjectNoCall(), s.Get("arm.1"));
  // Empties the trace, so the next comparison covers the second Next alone.
  KORHostFaults::Clear();
  // A handle of another interface than the one the iterator was made for, which costs exactly one
  // query on top of Next.
  KORIPrdNavigator_var navigator;
  ASSERT_EQ(iterator->Next(navigator), S_OK);
  EXPECT_EQ(KORHostFaults::CallTrace(), "KORIPrdIterator::Next\nQueryInterface\n");
  ASSERT_FALSE(!navigator);
  EXPECT_EQ(navigator->BaseObjectNoCall(), s.Get("bolt.2"));
}

// Sessions that end while their objects are held.
class SessionLifetime : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { DeclareTypes(); }
};

TEST_F(SessionLifetime, ObjectsHeldBeyondTheSessionStayUsable) {
  KORTestKit::RefSnapshot before;
  {
    KORBaseUnknown_var kept;
    {
      KORTestKit::TestSession s;
      s.Reference("root", "SesProduct")
          .Reference("bolt", "SesProduct")
          .Instance("bolt.1", "SesInstance", "root", "bolt");
      kept = s.Get("bolt.1");
    }
    EXPECT_EQ(KORPSObject::Of(kept)->Session(), nullptr);
    KORIPLMClientCoreInstance_var instance(kept);
    KORHeldRef<KORIPLMClientCoreEntity> father;
    EXPECT_EQ(instance->GetFatherEntity(father.Out()), S_OK);  // the instance holds its father
    EXPECT_EQ(KORPSObject::Of(father.Get())->Id(), "root");
    KORIPrdNavigator_var navigator(kept);
    EXPECT_EQ(Ids(navigator->IterateAllInstances(IID_KORIPLMClientCoreEntity)), "[]");
  }
  EXPECT_EQ(before.ChangesSince(), "");
}

// A session's objects and their extensions share the session's memory, which lives on
// while any of them is held: an extension first asked for after the session is gone is
// made, the objects that a held instance holds stay valid, and the objects may be let go
// of in any order, the last one freeing it all (the leak checker of the sanitizer builds
// sees what is left).
TEST_F(SessionLifetime, HeldObjectsKeepTheSessionsMemoryUntilTheLastGoes) {
  struct Order {
    const char* name;
    bool instanceFirst;
  };
  for (const Order& order :
       {Order{"the instance first", true}, Order{"the reference first", false}}) {
    SCOPED_TRACE(order.name);
    KORTestKit::RefSnapshot before;
    KORBaseUnknown_var instance, reference;
    {
      KORTestKit::TestSession s;
      s.Reference("root", "SesProduct")
          .Reference("bolt", "SesProduct")
          .Instance("bolt.1", "SesInstance", "root", "bolt")
          .Instance("bolt.2", "SesInstance", "root", "bolt");
      instance = s.Get("bolt.1");
      reference = s.Get("bolt");
      KORIPLMClientCoreInstance_var made(instance);  // an extension made while it lives
      ASSERT_FALSE(!made);
    }
    // Made now, after the session: the movable and the reference's products.
    KORIMovable_var movable(instance);
    ASSERT_FALSE(!movable);
    EXPECT_EQ(movable->BaseObjectNoCall(), instance->BaseObjectNoCall());
    KORIPLMProducts_var products(reference);
    ASSERT_FALSE(!products);
    KORIPLMClientCoreInstance_var core(instance);
    KORHeldRef<KORIPLMClientCoreEntity> linked;
    ASSERT_EQ(core->GetReferenceEntity(linked.Out()), S_OK);
    EXPECT_EQ(linked->BaseObjectNoCall(), reference->BaseObjectNoCall());
    linked.Clear();
    ASSERT_EQ(core->GetFatherEntity(linked.Out()), S_OK);
    EXPECT_EQ(KORPSObject::Of(linked.Get())->Id(), "root");
    linked.Clear();
    core.Clear();
    movable.Clear();
    products.Clear();
    if (order.instanceFirst) {
      instance.Clear();
      EXPECT_EQ(KORPSObject::Of(reference)->Id(), "bolt");
      reference.Clear();
    } else {
      reference.Clear();  // the instance still holds it
      EXPECT_EQ(KORPSObject::Of(KORPSObject::Of(instance)->Instantiated())->Id(), "bolt");
      instance.Clear();
    }
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

// The objects of a session that is gone may be let go of on several threads at once.
TEST_F(SessionLifetime, HeldObjectsMayGoOnSeveralThreads) {
  KORTestKit::RefSnapshot before;
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::vector<KORBaseUnknown_var>> held(kThreads);
  {
    KORTestKit::TestSession s;
    s.Reference("root", "SesProduct");
    for (int i = 0; i < kThreads * kEach; ++i) {
      const std::string part = "p" + std::to_string(i), id = part + ".1";
      s.Reference(part, "SesProduct").Instance(id, "SesInstance", "root", part);
      held[static_cast<std::size_t>(i % kThreads)].emplace_back(s.Get(id));
    }
  }
  std::vector<std::thread> threads;
  for (auto& mine : held)
    threads.emplace_back([&mine] {
      for (KORBaseUnknown_var& object : mine) {
        KORIPLMClientCoreInstance_var core(object);  // made here, on this thread
        EXPECT_FALSE(!core);
        core.Clear();
        object.Clear();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(before.ChangesSince(), "");
}

// An iterator made while the session lived yields nothing once it is gone (the objects
// of its list are gone with it), and lets go of what it holds.
TEST_F(SessionLifetime, IteratorsEndWithTheSession) {
  KORTestKit::RefSnapshot before;
  {
    KORIPrdIterator_var iterator;
    {
      KORTestKit::TestSession s;
      s.Reference("root", "SesProduct")
          .Reference("bolt", "SesProduct")
          .Instance("bolt.1", "SesInstance", "root", "bolt")
          .Instance("bolt.2", "SesInstance", "root", "bolt");
      KORIPLMProducts_var root(s.Get("root"));
      KORIPrdIterator* made = nullptr;
      ASSERT_EQ(root->Iterator(made, IID_KORIPLMClientCoreEntity, 0), S_OK);
      iterator.Attach(made);
      KORBaseUnknown_var first;
      ASSERT_EQ(iterator->Next(first), S_OK);
      EXPECT_EQ(KORPSObject::Of(first)->Id(), "bolt.1");
    }
    KORBaseUnknown_var item;
    EXPECT_EQ(iterator->Next(item), E_FAIL);
    EXPECT_TRUE(!item);
  }
  EXPECT_EQ(before.ChangesSince(), "");
}

TEST(MathTransformation, CompositionAppliesTheRightOperandFirst) {
  // Written row by row: x' = -y and y' = x, so (2,0,0) becomes (0,2,0). Read by columns, the same
  // numbers would turn the other way and give (0,-2,0).
  const double quarterTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // about z
  const double none[3] = {0, 0, 0};
  const KORMathTransformation turn(quarterTurn, none);
  const KORMathTransformation shift = KORMathTransformation::FromTranslation(1, 0, 0);
  double p[3] = {1, 0, 0};
  (turn * shift).Apply(p);  // shift to (2,0,0), then turn to (0,2,0)
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 2, 1e-12);
  const double one[3] = {1, 0, 0};
  // Here the turn comes first, so the shift is added unturned and the translation stays (1,0,0).
  // In turn * shift it is turned as well and becomes (0,1,0), which is why the two products
  // differ.
  EXPECT_TRUE((shift * turn).IsEqual(KORMathTransformation(quarterTurn, one)));
  EXPECT_FALSE((shift * turn).IsEqual(turn * shift));
  EXPECT_TRUE((turn * turn * turn * turn).IsIdentity());
  // Comparison with the identity has a tolerance: 1e-12 still counts as no translation, while 1e-3
  // does not.
  EXPECT_TRUE(KORMathTransformation::FromTranslation(1e-12, 0, 0).IsIdentity());
  EXPECT_FALSE(KORMathTransformation::FromTranslation(1e-3, 0, 0).IsIdentity());
}

}  // namespace
