// The products of an instance, handed to its reference, and the fixed answers of the
// products and product adapters.
#include <gtest/gtest.h>

#include "AggregationFixture.h"
#include "KORHostFaults.h"
#include "KORIPLMClientCoreInstance.h"
#include "KORIProduct.h"

namespace agg {
namespace {

// The products of a reference that records what it was given and answers as scripted,
// so that a test sees exactly what the instance's adapter passed and returned.
class ScriptedProducts : public KORIPLMProducts {
 public:
  // Holds both directions of one exchange: the tests set code, product and iterator as the answer,
  // and the operations fill in the other fields with what they were called with.
  struct Script {
    HRESULT code = S_OK;
    // The four addresses are kept only to be compared. They point at the caller's variables, so
    // they must not be followed once that caller has returned.
    const void* countAt = nullptr;
    const void* nameAt = nullptr;
    const void* productAt = nullptr;
    const void* iteratorAt = nullptr;
    const IID* iid = nullptr;
    // -1 lies outside the range of unsigned char, so a call that never arrived cannot be taken for
    // one with flag 0.
    int flag = -1;
    KORIPLMProducts* product = nullptr;   // what GetProductByName writes, lent
    KORIPrdIterator* iterator = nullptr;  // what Iterator writes, lent
  };
  // One script serves every object of the class, because the extension dictionary creates the
  // objects and a test has no pointer to them.
  static Script& The() {
    static Script script;
    return script;
  }

  // The editing operations answer E_UNEXPECTED and record nothing; the test that uses the script
  // calls only Count, GetProductByName and Iterator.
  HRESULT AddProduct(KORIPLMProducts*, KORBaseUnknown*&, const IID&,
                     const KORPrdEditionParameters*) override {
    return E_UNEXPECTED;
  }
  HRESULT AddProducts(KORListValKORBaseUnknown_var&, KORListValKORBaseUnknown_var&,
                      const KORPrdEditionParameters*) override {
    return E_UNEXPECTED;
  }
  HRESULT RemoveProduct(KORIPLMProducts*, const KORPrdEditionParameters*) override {
    return E_UNEXPECTED;
  }
  HRESULT RemoveProductByName(KORUnicodeString&, const KORPrdEditionParameters*) override {
    return E_UNEXPECTED;
  }
  // Writes 42 even when the scripted code is a failure, so a test can see that the out value comes
  // through whatever the code is.
  HRESULT Count(int& count) override {
    The().countAt = &count;
    count = 42;
    return The().code;
  }
  HRESULT GetProductByName(KORUnicodeString& name, KORIPLMProducts*& product) override {
    The().nameAt = &name;
    The().productAt = &product;
    product = The().product;  // lent on purpose: the test only compares the pointer
    return The().code;
  }
  HRESULT Iterator(KORIPrdIterator*& iterator, const IID& iid, unsigned char flag) override {
    The().iteratorAt = &iterator;
    The().iid = &iid;
    The().flag = flag;
    iterator = The().iterator;
    return The().code;
  }
  HRESULT ReplaceProduct(KORIPLMProducts*, KORIPLMProducts*, unsigned char, KORIPLMProducts*&,
                         const KORPrdEditionParameters*) override {
    return E_UNEXPECTED;
  }
  HRESULT VisitChildren(KORIVisitor*) override { return E_UNEXPECTED; }
};

class PLMProducts : public Aggregation {
 protected:
  // A static function is hidden, not overridden, by this one, so the base set-up has to be called
  // by name.
  static void SetUpTestSuite() {
    Aggregation::SetUpTestSuite();
    KORExtensionDictionary::DeclareType("ScriptedProduct", "VltProduct");
    KORExtensionDictionary::Install("ScriptedProduct", IID_KORIPLMProducts,
                                    &KORCreateExtension<ScriptedProducts>);
  }
  void SetUp() override {
    Aggregation::SetUp();
    // P gains s.1 here beside a.1 and b.1. ProductDefaults uses the plain fixture, which is why it
    // still counts 2 under P.
    s.Reference("S", "ScriptedProduct").Instance("s.1", "VltProductInstance", "P", "S");
    // The script is static and outlives a test; without this reset a test would start with codes
    // and addresses left by the one before.
    ScriptedProducts::The() = ScriptedProducts::Script();
  }
};

TEST_F(PLMProducts, ReadingOperationsPassArgumentsAndAnswersThroughUnchanged) {
  KORIPLMProducts_var instance = Products("s.1");
  ScriptedProducts::Script& script = ScriptedProducts::The();
  // Two distinct non-null values made from the addresses of locals. They are no real objects: they
  // may be compared but not called or released, which is why the out variables below are raw
  // pointers and not _var holders.
  KORIPLMProducts* product = reinterpret_cast<KORIPLMProducts*>(&script);
  KORIPrdIterator* iterator = reinterpret_cast<KORIPrdIterator*>(&product);
  // Success codes other than S_OK and failures alike come back as they are.
  for (HRESULT code : {S_OK, S_FALSE, static_cast<HRESULT>(0x00041234), E_UNEXPECTED, E_NOTIMPL}) {
    SCOPED_TRACE(code);
    script.code = code;
    script.product = product;
    script.iterator = iterator;

    int count = -1;
    EXPECT_EQ(instance->Count(count), code);
    // Equal addresses show that the adapter passes on the caller's own variable; a local copied
    // back afterwards would give the same 42 but fail here.
    EXPECT_EQ(script.countAt, &count);
    EXPECT_EQ(count, 42);

    KORUnicodeString name("b.7");
    KORIPLMProducts* found = nullptr;
    EXPECT_EQ(instance->GetProductByName(name, found), code);
    EXPECT_EQ(script.nameAt, &name);
    EXPECT_EQ(script.productAt, &found);
    EXPECT_EQ(found, product);

    // 200 tells a flag passed on as a whole byte from one reduced to true or false, which would
    // arrive as 1.
    for (int flag : {0, 1, 200}) {
      KORIPrdIterator* out = nullptr;
      EXPECT_EQ(instance->Iterator(out, IID_KORIPrdIterator, static_cast<unsigned char>(flag)),
                code);
      EXPECT_EQ(script.iteratorAt, &out);
      EXPECT_EQ(script.iid, &IID_KORIPrdIterator);
      EXPECT_EQ(script.flag, flag);
      EXPECT_EQ(out, iterator);
    }
  }
}

TEST_F(PLMProducts, AnInstanceAnswersWithItsReferencesProducts) {
  // B aggregates w.1 and shape.1; the flag of the session's iterator adds the
  // representation instances, and both answers come through b.2 as from B.
  KORIPLMProducts_var instance = Products("b.2"), reference = Products("B");
  int viaInstance = -1, direct = -1;
  EXPECT_EQ(instance->Count(viaInstance), reference->Count(direct));
  // Count leaves out the representation instance: B holds w.1 and shape.1, and the answer is 1.
  EXPECT_EQ(viaInstance, 1);
  EXPECT_EQ(viaInstance, direct);
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    KORIPrdIterator *a = nullptr, *b = nullptr;
    const unsigned char f = static_cast<unsigned char>(flag);
    EXPECT_EQ(instance->Iterator(a, IID_KORIPrdObject, f), S_OK);
    EXPECT_EQ(reference->Iterator(b, IID_KORIPrdObject, f), S_OK);
    EXPECT_EQ(Drain(a), Drain(b));
  }
  KORIPrdIterator* plain = nullptr;
  KORIPrdIterator* withReps = nullptr;
  instance->Iterator(plain, IID_KORIPrdObject, 0);
  instance->Iterator(withReps, IID_KORIPrdObject, 1);
  EXPECT_EQ(Drain(plain), "w.1");
  EXPECT_EQ(Drain(withReps), "w.1,shape.1");

  struct Case {
    const char* name;
    HRESULT code;
    std::string found;
  };
  // A holds b.2 and b.3, so the first name is found, and the others must fail and leave the
  // pointer null.
  const Case cases[] = {{"b.2", S_OK, "b.2"}, {"b.9", E_FAIL, ""}, {"", E_FAIL, ""}};
  KORIPLMProducts_var a1 = Products("a.1"), A = Products("A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KORTestKit::RefSnapshot before;
    KORUnicodeString name(c.name);
    KORIPLMProducts *viaA1 = nullptr, *viaA = nullptr;
    const HRESULT hr = a1->GetProductByName(name, viaA1);
    // The same lookup made directly on A gives the expected answer, so code and pointer must both
    // agree with the one through a.1.
    EXPECT_EQ(hr, A->GetProductByName(name, viaA));
    EXPECT_EQ(hr, c.code);
    EXPECT_EQ(viaA1, viaA);
    const KORPSObject* ps = KORPSObject::Of(viaA1);
    EXPECT_EQ(ps ? ps->Id() : "", c.found);
    // A product found by name comes back with a reference that the caller owns. Both lookups give
    // the same object, so it is released twice, and this must happen before the snapshot is
    // compared.
    if (viaA1) viaA1->Release();
    if (viaA) viaA->Release();
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

TEST_F(PLMProducts, WithoutAReferenceTheReadingOperationsFailAndTouchNothing) {
  const struct {
    const char* name;
    const IID* removed;
  } cases[] = {{"no product object", &IID_KORIPrdObject},
               {"no reference", &IID_KORIPLMClientCoreInstance}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The products are fetched while a.1 is still complete; the interface is removed afterwards,
    // so the failure arises inside the calls under test.
    KORIPLMProducts_var instance = Products("a.1");
    Component("a.1")->RemoveInterface(*c.removed);
    KORTestKit::RefSnapshot before;
    int count = 77;
    EXPECT_EQ(instance->Count(count), E_FAIL);
    EXPECT_EQ(count, 77);
    KORUnicodeString name("b.2");
    // The out pointers start non-null so that an adapter clearing them on failure would be
    // noticed. The iterator below is only the address of count and is never used as an object.
    KORIPLMProducts* product = instance;
    EXPECT_EQ(instance->GetProductByName(name, product), E_FAIL);
    EXPECT_EQ(product, instance.Get());
    KORIPrdIterator* iterator = reinterpret_cast<KORIPrdIterator*>(&count);
    EXPECT_EQ(instance->Iterator(iterator, IID_KORIPrdObject, 1), E_FAIL);
    EXPECT_EQ(iterator, reinterpret_cast<KORIPrdIterator*>(&count));
    EXPECT_EQ(before.ChangesSince(), "");
    // The next case removes a different interface from the same a.1, so this one has to be back
    // first.
    Component("a.1")->RestoreInterface(*c.removed);
  }
}

TEST_F(PLMProducts, EditingAndVisitingAreRefusedWithoutAHostCall) {
  KORIPLMProducts_var instance = Products("a.1");
  KORIPLMProducts_var other = Products("B");
  KORBaseUnknown* sentinel = s.Get("E");
  KORIPLMProducts* productSentinel = other;
  KORListValKORBaseUnknown_var references, instances;
  references.Append(KORBaseUnknown_var(s.Get("A")));
  KORUnicodeString name("b.2");
  struct Case {
    const char* name;
    // The calls capture by reference, so out, replaced and both lists are shared by all cases, and
    // the checks after the loop cover whatever any of them wrote.
    std::function<HRESULT()> call;
    HRESULT code;
  };
  KORBaseUnknown* out = sentinel;
  KORIPLMProducts* replaced = productSentinel;
  // The code depends on the operation and not on its arguments: AddProduct and RemoveProduct
  // answer alike for a real product and for null.
  const Case cases[] = {
      {"AddProduct", [&] { return instance->AddProduct(other, out, IID_KORIPrdObject, nullptr); },
       E_INVALIDARG},
      {"AddProduct, nulls",
       [&] { return instance->AddProduct(nullptr, out, IID_KORIPrdObject, nullptr); },
       E_INVALIDARG},
      {"AddProducts", [&] { return instance->AddProducts(references, instances, nullptr); },
       E_INVALIDARG},
      {"ReplaceProduct",
       [&] { return instance->ReplaceProduct(other, other, 1, replaced, nullptr); }, E_INVALIDARG},
      {"RemoveProduct", [&] { return instance->RemoveProduct(other, nullptr); }, E_FAIL},
      {"RemoveProduct, null", [&] { return instance->RemoveProduct(nullptr, nullptr); }, E_FAIL},
      {"RemoveProductByName", [&] { return instance->RemoveProductByName(name, nullptr); }, E_FAIL},
      {"VisitChildren", [&] { return instance->VisitChildren(nullptr); }, E_NOTIMPL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KORTestKit::HostTrace trace;
    KORTestKit::RefSnapshot before;
    EXPECT_EQ(c.call(), c.code);
    EXPECT_EQ(KORHostFaults::CallCount(), 0);
    EXPECT_EQ(before.ChangesSince(), "");
  }
  EXPECT_EQ(out, sentinel);
  EXPECT_EQ(replaced, productSentinel);
  EXPECT_EQ(Ids(references), "A");
  EXPECT_EQ(instances.Size(), 0);
  EXPECT_EQ(name.Text(), "b.2");
  int count = 0;
  EXPECT_EQ(instance->Count(count), S_OK);
  EXPECT_EQ(count, 2);  // A's products are as they were
}

using ProductDefaults = Aggregation;

TEST_F(ProductDefaults, FixedAnswersWhateverTheStructure) {
  for (const char* id : {"P", "a.1", "E"}) {
    SCOPED_TRACE(id);
    KORIProduct_var product(s.Get(id));
    ASSERT_TRUE(!!product);
    KORIProduct_var child(s.Get("a.1"));
    // The raw pointer is remembered so that the check after RemoveProduct shows that child was
    // neither cleared nor replaced.
    KORIProduct* held = child;
    KORTestKit::HostTrace trace;
    // Taken after product and child are held, so their references belong to the baseline.
    KORTestKit::RefSnapshot before;
    EXPECT_EQ(product->GetChildrenCount(), 0);
    product->SetPartNumber("PN-1");
    // The number set just before is not kept: the part number still reads as empty.
    EXPECT_EQ(product->GetPartNumber().Text(), "");
    KORUnicodeString name("kept");
    EXPECT_EQ(product->GetPrdInstanceName(name), E_NOTIMPL);
    EXPECT_EQ(name.Text(), "kept");
    // Here the answer is an error code, unlike that of KORIPrdObject. E_NOTIMPL is not zero, so
    // reading it as a truth value would make even the instance a.1 a reference.
    EXPECT_EQ(product->IsReference(), E_NOTIMPL);
    EXPECT_EQ(product->SetPrdInstanceName("renamed"), E_NOTIMPL);
    product->RemoveProduct(child);
    EXPECT_EQ(child.Get(), held);
    EXPECT_EQ(KORHostFaults::CallCount(), 0);
    EXPECT_EQ(before.ChangesSince(), "");
  }
  // Nothing was removed or renamed.
  int count = 0;
  EXPECT_EQ(Products("P")->Count(count), S_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(s.Get("a.1")->Name(), "a.1");
}

}  // namespace
}  // namespace agg
