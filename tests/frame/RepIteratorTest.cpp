/*
 * Runs both forms of KORPrdRepIteratorImpl::Next against scripted iterators that return chosen
 * result codes and items, and checks the code that comes back, the caller's argument and the
 * reference counts. The handle form gives an item back as its KORIPrdObject interface where it has
 * one, while the pointer form passes on what the scripted iterator wrote. The fixture therefore
 * keeps one component with that interface and others without it. References taken with new or
 * returned through a raw pointer must be released by the test itself or attached to a handle.
 */
#include <gtest/gtest.h>

#include "KORComponent.h"
#include "KORIPrdObject.h"
#include "KORPrdRepIteratorImpl.h"
#include "KORScriptedPlmIterator.h"
#include "KORTestKit.h"
#include "StubPrdObject.h"
#include "VeltraneAdaptModule.h"

namespace {

using KORTestKit::ScriptedPlmIterator;

class RepIterator : public ::testing::Test {
 protected:
  void SetUp() override {
    KORExtensionDictionary::DeclareType("RITProduct", "");
    KORExtensionDictionary::Install("RITProduct", IID_KORIPrdObject,
                                    &KORCreateExtension<StubPrdObject>);
    KORExtensionDictionary::DeclareType("RITPlain", "");
    product = KORComponent::Create("RITProduct");
    plain = KORComponent::Create("RITPlain");
    // Of the same type as plain but a separate object, so that an argument left alone can be told
    // from one overwritten with plain.
    previous = KORComponent::Create("RITPlain");
  }
  void TearDown() override {
    product->Release();
    plain->Release();
    previous->Release();
  }
  KORComponent* product = nullptr;
  KORComponent* plain = nullptr;
  KORComponent* previous = nullptr;
};

TEST_F(RepIterator, WithoutPlmIteratorBothNextFailAndLeaveTheirArgument) {
  KORPrdRepIteratorImpl* iterator = new KORPrdRepIteratorImpl(nullptr);
  KORBaseUnknown_var handle(previous);
  // Borrowed without a reference of its own, so there is nothing to release after the failed call.
  // Starting from a non-null value would also show a reset to null.
  KORBaseUnknown* pointer = previous;
  EXPECT_EQ(iterator->Next(handle), E_FAIL);
  EXPECT_EQ(iterator->Next(pointer), E_FAIL);
  EXPECT_EQ(static_cast<KORBaseUnknown*>(handle), previous);
  EXPECT_EQ(pointer, previous);
  iterator->Release();
}

TEST_F(RepIterator, HandleNextTable) {
  // Held for the whole test, outside every snapshot, so its own reference never counts as a
  // change. The first row passes only if the iterator's query yields this same pointer.
  KORIPrdObject_var productObject(product);
  struct Case {
    const char* name;
    ScriptedPlmIterator::Step step;
    HRESULT expected;
    KORBaseUnknown* expectedItem;  // what the caller's handle holds afterwards
  };
  const Case cases[] = {
      {"item with KORIPrdObject comes as that interface", {S_OK, product}, S_OK, productObject},
      {"item without it comes as given", {S_OK, plain}, S_OK, plain},
      {"other success codes pass unchanged", {S_FALSE, plain}, S_FALSE, plain},
      {"success without item keeps the handle", {S_OK, nullptr}, S_OK, previous},
      {"failure with item: handle unchanged", {E_UNEXPECTED, plain}, E_UNEXPECTED, previous},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the inner block and compared after it, once the handle has let go of its item.
    // For {E_UNEXPECTED, plain} the handle must still hold previous, and a reference left behind
    // on plain would show here.
    KORTestKit::RefSnapshot before;
    {
      ScriptedPlmIterator* plm = new ScriptedPlmIterator({c.step});
      KORPrdRepIteratorImpl* iterator = new KORPrdRepIteratorImpl(plm);
      plm->Release();  // the iterator holds the only reference now
      KORBaseUnknown_var item(previous);
      EXPECT_EQ(iterator->Next(item), c.expected);
      EXPECT_EQ(static_cast<KORBaseUnknown*>(item), c.expectedItem);
      iterator->Release();
    }
    EXPECT_EQ(before.ChangesSince(), "");
  }
}

TEST_F(RepIterator, PointerNextPassesTheCallersPointerThrough) {
  ScriptedPlmIterator* plm = new ScriptedPlmIterator({{S_FALSE, plain}});
  KORPrdRepIteratorImpl* iterator = new KORPrdRepIteratorImpl(plm);
  KORBaseUnknown* item = previous;  // not tested on entry
  EXPECT_EQ(iterator->Next(item), S_FALSE);
  EXPECT_EQ(plm->lastPointerOnEntry, previous);
  EXPECT_EQ(item, plain);
  // The pointer form hands the caller a reference with the item, and no handle is there to give it
  // back.
  item->Release();
  iterator->Release();
  EXPECT_EQ(KORTestKit::RefCountOf(plm), 1u);
  plm->Release();
}

TEST_F(RepIterator, HoldsOneReferenceOnThePlmIterator) {
  ScriptedPlmIterator* plm = new ScriptedPlmIterator({});
  KORPrdRepIteratorImpl* iterator = new KORPrdRepIteratorImpl(plm);
  // One reference from new and one taken by the iterator make 2; releasing the iterator must bring
  // it back to 1.
  EXPECT_EQ(KORTestKit::RefCountOf(plm), 2u);
  iterator->Release();
  EXPECT_EQ(KORTestKit::RefCountOf(plm), 1u);
  plm->Release();
}

TEST(RepIteratorClass, MetaClassAndCreation) {
  EXPECT_STREQ(KORPrdRepIteratorImpl::ClassName(), "KORPrdRepIteratorImpl");
  KORPrdRepIteratorImpl* iterator = new KORPrdRepIteratorImpl(nullptr);
  EXPECT_STREQ(iterator->IsA(), "KORPrdRepIteratorImpl");
  EXPECT_TRUE(iterator->IsAKindOf("KORIPrdIterator"));
  EXPECT_FALSE(iterator->IsAKindOf("KORIPrdObject"));
  EXPECT_EQ(iterator->GetMetaObject(), KORPrdRepIteratorImpl::MetaObject());
  EXPECT_EQ(KORPrdRepIteratorImpl::ClassId(), KORPrdRepIteratorImpl::MetaObject()->GetClassId());
  EXPECT_STREQ(KORPrdRepIteratorImpl::MetaObject()->GetFramework(), "KOR3DVeltraneImpl");
  EXPECT_EQ(KORPrdRepIteratorImpl::MetaObject()->GetObjectSize(), sizeof(KORPrdRepIteratorImpl));
  EXPECT_EQ(KORPrdRepIteratorImpl::MetaObject()->GetParent(), KORIPrdIterator::MetaObject());
  // Its own standalone query answers for the iterator interface.
  KORIPrdIterator_var asIterator(iterator);
  EXPECT_EQ(asIterator.Get(), iterator);
  // Gives up the reference from new; asIterator still holds its own until the test ends.
  iterator->Release();
  EXPECT_EQ(KORPrdRepIteratorImpl::CreateItself(), nullptr);
  EXPECT_EQ(CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl(nullptr, nullptr), nullptr);
  EXPECT_EQ(QUENTARO_ZPI2_INTERNAL_VeltraneAdapt(), 1);
}

TEST_F(RepIterator, FaultSweepOverBothNext) {
  auto handleNext = [this] {
    ScriptedPlmIterator* plm = new ScriptedPlmIterator({{S_OK, product}, {S_OK, plain}});
    // KORAttach takes over the reference from new without adding one, so the handles clean up even
    // when a host error leaves the lambda early.
    KORBaseUnknown_var plmHeld(KORAttach, plm);
    KORPrdRepIteratorImpl* iterator = new KORPrdRepIteratorImpl(plm);
    KORBaseUnknown_var held(KORAttach, iterator);
    KORBaseUnknown_var item;
    iterator->Next(item);
    // The second item lacks the interface and replaces the first, so the handle must also release
    // what it held.
    iterator->Next(item);
  };
  KORTestKit::SweepReport report = KORTestKit::FaultSweep(handleNext);
  EXPECT_TRUE(report.Ok()) << report.Describe();

  auto pointerNext = [this] {
    ScriptedPlmIterator* plm = new ScriptedPlmIterator({{S_OK, product}});
    KORBaseUnknown_var plmHeld(KORAttach, plm);
    KORBaseUnknown_var held(KORAttach, new KORPrdRepIteratorImpl(plm));
    KORBaseUnknown* item = nullptr;
    static_cast<KORPrdRepIteratorImpl*>(static_cast<KORBaseUnknown*>(held))->Next(item);
    // Attached before the next host call, so a fault there cannot leak the returned item.
    KORBaseUnknown_var owned(KORAttach, item);
    KORIPrdObject_var asObject(owned);  // a host call after the pointer came back
  };
  report = KORTestKit::FaultSweep(pointerNext);
  EXPECT_TRUE(report.Ok()) << report.Describe();
}

}  // namespace
