// The binary shape that deriving modules rely on: the slot order of the adaptors'
// virtual tables, which operations each class defines itself, and the query rules of
// the components that carry them.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "KORPhyLiteralsRootAdapt.h"
#include "KnowledgewareFixture.h"

namespace kwe {
namespace {

// The class that declares a member, from the type of a pointer to it.
template <class M>
struct ClassOf;
template <class C, class T>
struct ClassOf<T C::*> {
  using type = C;
};

// C with its protected operations named in public, so that their slots can be read.
template <class C>
struct Opened : C {
  using C::GetValueInternal;
  using C::ListSupportedTypesInternal;
  using C::SetValueInternal;
};

struct Slot {
  KORTestKit::NamedSlot at;
  bool own;  // declared by the class itself
};

#define KWE_SLOT(op)                                                             \
  Slot {                                                                         \
    KOR_SLOT_OF(Opened<C>, op),                                                  \
        std::is_same<typename ClassOf<decltype(&Opened<C>::op)>::type, C>::value \
  }

// The thirty-three operations after those of KORBaseUnknown, in slot order.
template <class C>
std::vector<Slot> KnowledgewareSlots() {
  return {
      KWE_SLOT(AppendElement),
      KWE_SLOT(RemoveElement),
      KWE_SLOT(AllowUserAppend),
      KWE_SLOT(GetFactory),
      KWE_SLOT(VisitChildren),
      KWE_SLOT(AllowAppend),
      KWE_SLOT(VisitComponents),
      KWE_SLOT(AddComponent),
      KWE_SLOT(RemoveComponent),
      KWE_SLOT(RetrieveDirectChildren),
      KWE_SLOT(AdviseAttributeChanged),
      KWE_SLOT(GetOwner),
      KWE_SLOT(GetType),
      KWE_SLOT(Add),
      KWE_SLOT(Remove),
      KWE_SLOT(Rename),
      KWE_SLOT(AddTypeSupport),
      KWE_SLOT(RemoveTypeSupport),
      KWE_SLOT(List),
      KWE_SLOT(FindByName),
      KWE_SLOT(FindByNLSName),
      KWE_SLOT(GetLogicalName),
      KWE_SLOT(SetLogicalName),
      KWE_SLOT(IsPublic),
      KWE_SLOT(GetRealObject),
      KWE_SLOT(TypeInternal),
      KWE_SLOT(ListSupportedTypesInternal),
      KWE_SLOT(SetValueInternal),
      KWE_SLOT(GetValueInternal),
      KWE_SLOT(IsTypedByDiscipline),
      KWE_SLOT(IsDisciplineAttributeOptimized),
      KWE_SLOT(GetModelerKey),
      KWE_SLOT(DelegateAttributeValuation),
  };
}

// Checks the slot order of C and returns the operations that C declares itself.
template <class C>
std::string CheckSlotsAndListOwn() {
  const std::vector<Slot> slots = KnowledgewareSlots<C>();
  EXPECT_EQ(slots.size(), 33u);
  std::vector<KORTestKit::NamedSlot> order;
  std::string own;
  for (const Slot& slot : slots) {
    order.push_back(slot.at);
    if (slot.own) own += (own.empty() ? "" : ",") + std::string(slot.at.name);
  }
  EXPECT_EQ(KORTestKit::SlotOrder(order), "");
  EXPECT_TRUE(std::has_virtual_destructor<C>::value);
  EXPECT_FALSE(std::is_abstract<C>::value);
  EXPECT_EQ(sizeof(C), sizeof(KORFLPKweInstanceAdapter)) << "no state of its own";
  return own;
}

TEST(KnowledgewareLayout, EachAdaptorKeepsTheSlotsAndOverridesOnlyItsOwnOperations) {
  {
    SCOPED_TRACE("host base");
    EXPECT_EQ(CheckSlotsAndListOwn<KORFLPKweInstanceAdapter>(),
              "List,TypeInternal,ListSupportedTypesInternal,SetValueInternal,GetValueInternal,"
              "IsTypedByDiscipline,IsDisciplineAttributeOptimized,GetModelerKey,"
              "DelegateAttributeValuation");
  }
  {
    SCOPED_TRACE("ForInst");
    EXPECT_EQ(CheckSlotsAndListOwn<KOREPrdKweInstanceAdaptorForInst>(),
              "VisitChildren,GetOwner,ListSupportedTypesInternal,DelegateAttributeValuation");
  }
  {
    SCOPED_TRACE("ForRef");
    EXPECT_EQ(CheckSlotsAndListOwn<KOREPrdKweInstanceAdaptorForRef>(), "VisitChildren");
  }
  {
    SCOPED_TRACE("ForRepInst");
    EXPECT_EQ(CheckSlotsAndListOwn<KOREPrdKweInstanceAdaptorForRepInst>(),
              "VisitChildren,GetOwner");
  }
  {
    SCOPED_TRACE("ForRepRef");
    EXPECT_EQ(CheckSlotsAndListOwn<KOREPrdKweInstanceAdaptorForRepRef>(),
              "VisitChildren,SetValueInternal");
  }
}

// Whether the operation can be named from outside the class (public).
template <class C>
auto HasPublicSetValue(int) -> decltype(void(&C::SetValueInternal), true) {
  return true;
}
template <class C>
bool HasPublicSetValue(...) {
  return false;
}
template <class C>
auto HasPublicListTypes(int) -> decltype(void(&C::ListSupportedTypesInternal), true) {
  return true;
}
template <class C>
bool HasPublicListTypes(...) {
  return false;
}

TEST(KnowledgewareLayout, AccessOfTheOverrides) {
  // ListSupportedTypesInternal stays protected; only the representation reference
  // opens SetValueInternal.
  EXPECT_TRUE(HasPublicSetValue<KOREPrdKweInstanceAdaptorForRepRef>(0));
  EXPECT_FALSE(HasPublicSetValue<KOREPrdKweInstanceAdaptorForInst>(0));
  EXPECT_FALSE(HasPublicSetValue<KOREPrdKweInstanceAdaptorForRef>(0));
  EXPECT_FALSE(HasPublicListTypes<KOREPrdKweInstanceAdaptorForInst>(0));
  EXPECT_FALSE(HasPublicListTypes<KORFLPKweInstanceAdapter>(0));
}

TEST(KnowledgewareLayout, LiteralsRootSlots) {
  using C = KORPhyLiteralsRootAdapt;
  EXPECT_EQ(KORTestKit::SlotOrder({KOR_SLOT_OF(C, GetRoot), KOR_SLOT_OF(C, InterfaceToSelect)}),
            "");
  EXPECT_EQ(sizeof(KORPhyLiteralsRootAdapt), sizeof(KORILiteralsRoot));
  EXPECT_TRUE(std::has_virtual_destructor<KORPhyLiteralsRootAdapt>::value);
}

using KnowledgewareComponents = Knowledgeware;

TEST_F(KnowledgewareComponents, KeepTheQueryRules) {
  for (const char* id : {"bolt.1", "arm", "shape.1", "shape", "open.1", "bare"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(KORTestKit::CheckQueryRules(s.Get(id)), std::vector<std::string>{});
    KORIParmPublisher_var publisher = Publisher(id);
    EXPECT_EQ(KORTestKit::CheckQueryRules(publisher), std::vector<std::string>{});
    KORILiteralsRoot_var literals(s.Get(id));
    EXPECT_EQ(KORTestKit::CheckQueryRules(literals), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kwe
