#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORComponent.h"
#include "KORHostFaults.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORListVal.h"
#include "KOROmxSet.h"
#include "KORStringRef.h"
#include "KORTestKit.h"
#include "KORUnicodeString.h"
#include "TestInterfaces.h"

namespace {

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override {
    KORExtensionDictionary::DeclareType("OMTestPart", "");
    KORExtensionDictionary::Install("OMTestPart", IID_KORIPrdIterator,
                                    &KORCreateExtension<EmptyPrdIterator>);
    part = KORComponent::Create("OMTestPart");
  }
  void TearDown() override { part->Release(); }
  KORComponent* part = nullptr;
};

TEST_F(ObjectModel, BaseUnknownSlotsKeepTheHostOrder) {
  using KORTestKit::VirtualSlot;
  EXPECT_EQ(VirtualSlot(static_cast<HRESULT (KORBaseUnknown::*)(const IID&, void**)>(
                &KORBaseUnknown::QueryInterface)),
            0);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::AddRef), 1);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::Release), 2);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::GetTypeInfoCount), 3);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::GetTypeInfo), 4);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::GetIDsOfNames), 5);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::Invoke), 6);
  EXPECT_EQ(VirtualSlot(static_cast<KORBaseUnknown* (KORBaseUnknown::*)(const char*) const>(
                &KORBaseUnknown::QueryInterface)),
            7);
  // From 8: the destructor (two slots under the Itanium ABI, one under Microsoft's).
  const long afterDestructor = 8 + KORTestKit::kDestructorSlots;
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::GetMetaObject), afterDestructor);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::IsA), afterDestructor + 1);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::IsAKindOf), afterDestructor + 2);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::GetImpl), afterDestructor + 3);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::IsNull), afterDestructor + 4);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::IsEqual), afterDestructor + 5);
  EXPECT_EQ(VirtualSlot(&KORBaseUnknown::ChangeComponentState), afterDestructor + 6);
  EXPECT_EQ(VirtualSlot(&KORIPrdObject::GetFatherProduct), KORTestKit::kFirstInterfaceSlot);
  EXPECT_EQ(VirtualSlot(&KORIPrdObject::IsRoot), KORTestKit::kFirstInterfaceSlot + 9);
  EXPECT_EQ(VirtualSlot(&PLMIIterator::NextAsHandle), KORTestKit::kFirstInterfaceSlot);
  EXPECT_EQ(VirtualSlot(&PLMIIterator::NextAsPointer), KORTestKit::kFirstInterfaceSlot + 1);
  // Two overloads of one name: the handle form first.
  EXPECT_EQ(VirtualSlot(static_cast<HRESULT (KORIPrdIterator::*)(KORBaseUnknown_var&)>(
                &KORIPrdIterator::Next)),
            KORTestKit::kFirstInterfaceSlot);
  EXPECT_EQ(VirtualSlot(static_cast<HRESULT (KORIPrdIterator::*)(KORBaseUnknown*&)>(
                &KORIPrdIterator::Next)),
            KORTestKit::kFirstInterfaceSlot + 1);
}

// Each ownership verb moves the count by exactly what it promises.
TEST_F(ObjectModel, HandleVerbsPinTheirReferenceCounts) {
  const unsigned long start = part->RefCount();
  {
    KORBaseUnknown_var held(part);
    EXPECT_EQ(part->RefCount(), start + 1);
    KORBaseUnknown_var copy(held);
    EXPECT_EQ(part->RefCount(), start + 2);
    copy = held;  // same object: no change
    EXPECT_EQ(part->RefCount(), start + 2);
    KORBaseUnknown* out = nullptr;
    copy.CopyTo(out);
    EXPECT_EQ(part->RefCount(), start + 3);
    KORBaseUnknown_var taken(KORAttach, out);  // takes over, adds nothing
    EXPECT_EQ(part->RefCount(), start + 3);
    KORBaseUnknown* detached = taken.Detach();
    EXPECT_TRUE(!taken);
    EXPECT_EQ(part->RefCount(), start + 3);
    detached->Release();
    copy.Clear();
    EXPECT_EQ(part->RefCount(), start + 1);
  }
  EXPECT_EQ(part->RefCount(), start);
}

TEST_F(ObjectModel, CastOnAssignQueriesTheInterface) {
  KORIPrdIterator_var iterator(part);
  ASSERT_FALSE(!iterator);
  EXPECT_NE(static_cast<KORBaseUnknown*>(iterator), static_cast<KORBaseUnknown*>(part));
  KORIPrdObject_var missing(part);
  EXPECT_TRUE(!missing);

  // Assigning through a plain handle reference still casts to the handle's interface.
  KORIPrdIterator_var target;
  KORBaseUnknown_var& asPlain = target;
  asPlain = static_cast<KORBaseUnknown*>(part);
  EXPECT_EQ(static_cast<KORBaseUnknown*>(target), static_cast<KORBaseUnknown*>(iterator));
  EXPECT_EQ(part->RefCount(), 3u);
}

TEST_F(ObjectModel, EqualityComparesComponents) {
  KORIPrdIterator_var iterator(part);
  KORBaseUnknown_var base(part);
  KORComponent* other = KORComponent::Create("OMTestPart");
  EXPECT_TRUE(KORBaseUnknown_var::equal_to(iterator, base));
  EXPECT_TRUE(KORBaseUnknown_var::equal_to_symmetric(iterator, base));
  EXPECT_FALSE(KORBaseUnknown_var::equal_to(other, base));
  EXPECT_FALSE(KORBaseUnknown_var::equal_to(nullptr, base));
  EXPECT_TRUE(KORBaseUnknown_var::equal_to(nullptr, nullptr));
  other->Release();
}

TEST_F(ObjectModel, EmptyHandleRaisesTheHostError) {
  KORIPrdObject_var empty;
  EXPECT_THROW(empty->IsReference(), KORHostError);
  KORBaseUnknown_var plain;
  EXPECT_THROW(plain->AddRef(), KORHostError);
}

TEST(Lists, AreIndexedFromOne) {
  KORListVal<int> list;
  list.Append(10);
  list.Append(20);
  EXPECT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1], 10);
  EXPECT_EQ(list[2], 20);
  EXPECT_THROW(list[0], KORHostError);
  EXPECT_THROW(list[3], KORHostError);
  list.RemoveAll(1);
  EXPECT_EQ(list.Size(), 0);
}

// An element whose copy throws once a number of copies is spent, and cannot be moved.
int g_copiesLeft = 0;
struct FragileElement {
  explicit FragileElement(int v) : value(v) {}
  FragileElement(const FragileElement& other) : value(other.value) {
    if (--g_copiesLeft < 0) throw std::runtime_error("copy refused");
  }
  FragileElement& operator=(const FragileElement&) = delete;
  int value;
};

// A copy that throws while the list grows, or while the list is copied, leaves the
// list as it was.
TEST(Lists, AFailedCopyLeavesTheListAsItWas) {
  KORListVal<FragileElement> list;
  g_copiesLeft = 4;
  for (int i = 1; i <= 4; ++i) list.Append(FragileElement(i));  // fills the first array
  for (int spent = 0; spent <= 4; ++spent) {
    SCOPED_TRACE(spent);
    g_copiesLeft = spent;  // the fifth element needs five copies: itself and four moves
    EXPECT_THROW(list.Append(FragileElement(5)), std::runtime_error);
    ASSERT_EQ(list.Size(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(list[i].value, i);
  }
  g_copiesLeft = 2;
  EXPECT_THROW(KORListVal<FragileElement> copy(list), std::runtime_error);
  g_copiesLeft = 5;
  list.Append(FragileElement(5));
  EXPECT_EQ(list.Size(), 5);
  EXPECT_EQ(list[5].value, 5);
}

// A list of handles holds one reference per element through growth, copies and moves,
// and an element appended from the list itself survives the array's move.
TEST_F(ObjectModel, ListsOfHandlesCountTheirReferences) {
  const unsigned long start = part->RefCount();
  {
    KORListValKORBaseUnknown_var list;
    list.Append(KORBaseUnknown_var(part));
    for (int i = 0; i < 9; ++i) list.Append(list[1]);  // grows past its first arrays
    EXPECT_EQ(list.Size(), 10);
    EXPECT_EQ(part->RefCount(), start + 10);
    for (int i = 1; i <= list.Size(); ++i) EXPECT_EQ(list[i].operator->(), part) << "element " << i;
    {
      KORListValKORBaseUnknown_var copy(list);
      EXPECT_EQ(part->RefCount(), start + 20);
      copy.RemoveAll();
      EXPECT_EQ(copy.Size(), 0);
      EXPECT_EQ(list.Size(), 10);
      EXPECT_EQ(part->RefCount(), start + 10);
      copy = list;
      EXPECT_EQ(part->RefCount(), start + 20);
    }
    EXPECT_EQ(part->RefCount(), start + 10);
    KORListValKORBaseUnknown_var moved(std::move(list));
    EXPECT_EQ(moved.Size(), 10);
    EXPECT_EQ(list.Size(), 0);  // NOLINT(bugprone-use-after-move): what a move leaves
    EXPECT_EQ(part->RefCount(), start + 10);
    const KORListValKORBaseUnknown_var& same = moved;
    moved = same;
    EXPECT_EQ(moved.Size(), 10);
    EXPECT_EQ(part->RefCount(), start + 10);
  }
  EXPECT_EQ(part->RefCount(), start);
}

TEST(Strings, CompareConvertResize) {
  KORUnicodeString name("V_IsFixedInstance");
  EXPECT_EQ(name.Compare("V_IsFixedInstance"), 2);
  EXPECT_EQ(name.Compare("v_isfixedinstance"), 1);
  EXPECT_EQ(name.Compare("V_IsFixed"), 0);
  EXPECT_STREQ(name.ConvertToChar(), "V_IsFixedInstance");
  name.Resize(0);
  EXPECT_EQ(name.GetLengthInChar(), 0);
  KORString plain("V_nature");
  EXPECT_TRUE(plain == "V_nature");
  EXPECT_FALSE(plain == "V_Nature");
  EXPECT_FALSE(plain == nullptr);
  EXPECT_EQ(plain.GetLengthInChar(), 8);
  EXPECT_EQ(KORString(nullptr).GetLengthInChar(), 0);
}

// The strings own their text: copies are independent, a move leaves the source empty,
// assigning a string to itself keeps it, and the length counts every character, a null
// one included.
TEST(Strings, ValuesOwnTheirText) {
  KORUnicodeString original("Part");
  KORUnicodeString copy(original);
  copy.Resize(6);
  EXPECT_STREQ(copy.ConvertToChar(), "Part  ");
  EXPECT_STREQ(original.ConvertToChar(), "Part");
  copy.Resize(2);
  EXPECT_EQ(copy.Text(), "Pa");

  KORUnicodeString moved(std::move(copy));
  EXPECT_EQ(moved.Text(), "Pa");
  EXPECT_EQ(copy.GetLengthInChar(), 0);  // NOLINT(bugprone-use-after-move): what a move leaves
  EXPECT_STREQ(copy.ConvertToChar(), "");
  const KORUnicodeString& same = moved;
  moved = same;
  EXPECT_EQ(moved.Text(), "Pa");
  original = std::move(moved);
  EXPECT_EQ(original.Text(), "Pa");

  const KORUnicodeString withNull(std::string("a\0b", 3));
  EXPECT_EQ(withNull.GetLengthInChar(), 3);
  EXPECT_EQ(withNull.Text(), std::string("a\0b", 3));
  EXPECT_FALSE(withNull == KORUnicodeString("a"));

  KORString assigned;
  EXPECT_STREQ(assigned.CastToCharPtr(), "");
  assigned = KORString("V_usage");
  EXPECT_TRUE(assigned == "V_usage");
  KORString kept(assigned);
  assigned = KORString("V_nature");
  EXPECT_TRUE(kept == "V_usage");
  EXPECT_EQ(KORString(std::string("V_discipline")).Text(), "V_discipline");
}

// A lent text keeps the length of what it lends, null characters included, and takes
// a null text or a negative length for the empty text.
TEST(Strings, ARefLendsTheWholeText) {
  const std::string withNull("a\0b", 3);
  const KORString host("V_usage");
  const KORUnicodeString unicode(withNull);
  const struct {
    const char* name;
    KORStringRef text;
    std::string expected;
  } cases[] = {
      {"char string", "Part", "Part"},
      {"null", static_cast<const char*>(nullptr), ""},
      {"counted", KORStringRef("a\0bc", 3), withNull},
      {"negative count", KORStringRef("abc", -1), ""},
      {"null counted", KORStringRef(nullptr, 3), ""},
      {"std::string", withNull, withNull},
      {"KORString", host, "V_usage"},
      {"KORUnicodeString", unicode, withNull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text.Text(), c.expected);
    EXPECT_EQ(c.text.Length(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(c.text.IsEmpty(), c.expected.empty());
  }
}

TEST_F(ObjectModel, ComponentSetHoldsOneReferencePerElement) {
  KORComponent* other = KORComponent::Create("OMTestPart");
  {
    KOROmxSet<KORBaseUnknown, com_manager> set;
    EXPECT_EQ(set.InsertItem(com_manager(), part, 0, 0), nullptr);
    EXPECT_EQ(set.InsertItem(com_manager(), other, 0, 0), nullptr);
    EXPECT_EQ(set.InsertItem(com_manager(), part, 0, 0), part);
    EXPECT_EQ(part->RefCount(), 2u);
    EXPECT_EQ(set.Size(), 2);
    KOROmxBaseIterVar it = set.Iterator(com_manager());
    EXPECT_EQ(it.nextItem(), part);
    EXPECT_EQ(it.nextItem(), other);
    EXPECT_EQ(it.nextItem(), nullptr);
    set.RemoveAll(com_manager());
    EXPECT_EQ(part->RefCount(), 1u);
    set.InsertItem(com_manager(), other, 0, 0);
  }  // the set lets go of what it still holds
  EXPECT_EQ(other->RefCount(), 1u);
  other->Release();
}

// Enough elements for the set to grow several times, each inserted twice: the second
// insertion finds the first, and the elements come out in the order of their first.
TEST_F(ObjectModel, ComponentSetKeepsFirstInsertionsThroughGrowth) {
  std::vector<KORComponent*> parts;
  for (int i = 0; i < 5000; ++i) parts.push_back(KORComponent::Create("OMTestPart"));
  {
    KOROmxSet<KORBaseUnknown, com_manager> set;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(set.InsertItem(com_manager(), parts[i], 0, 0), nullptr);
      const std::size_t earlier = i / 2;  // met again
      EXPECT_EQ(set.InsertItem(com_manager(), parts[earlier], 0, 0), parts[earlier]);
    }
    EXPECT_EQ(set.Size(), 5000);
    EXPECT_EQ(set.Contains(com_manager(), part), 0);
    EXPECT_EQ(set.Contains(com_manager(), parts[4321]), 1);
    KOROmxBaseIterVar it = set.Iterator(com_manager());
    std::size_t inOrder = 0;
    for (const void* item = it.nextItem(); item; item = it.nextItem())
      inOrder += item == parts[inOrder] ? 1u : 0u;
    EXPECT_EQ(inOrder, parts.size());
    EXPECT_EQ(parts[0]->RefCount(), 2u);
  }
  for (KORComponent* p : parts) {
    EXPECT_EQ(p->RefCount(), 1u);
    p->Release();
  }
}

}  // namespace

namespace {

// Standalone objects (values, types, dictionaries) are shared between threads: their
// count must not lose an increment or a decrement.
TEST(StandaloneObjects, CountReferencesAcrossThreads) {
  KORBaseUnknown* shared = new KORBaseUnknown;
  auto churn = [shared] {
    for (int i = 0; i < 100000; ++i) {
      KORBaseUnknown_var copy(shared);
      KORBaseUnknown_var again(copy);
    }
  };
  std::thread a(churn), b(churn);
  a.join();
  b.join();
  EXPECT_EQ(KORTestKit::RefCountOf(shared), 1u);
  shared->Release();
}

}  // namespace
