// The test kit's slot-order check, which the layout tests of every adapter rely on to
// name the operation that moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORIPrdObject.h"
#include "KORTestKit.h"

namespace {

using KORTestKit::kFirstInterfaceSlot;
using KORTestKit::NamedSlot;

// Its one operation is not virtual and so has no slot. Listed second, after GetFatherProduct, it
// must be reported as not virtual, without slot numbers.
struct Plain {
  void Call() {}
};

TEST(SlotOrder, NamesEachOperationOutOfPlace) {
  // The expected texts are built from kFirstInterfaceSlot, so they hold whatever number that slot
  // has.
  const std::string at0 = std::to_string(kFirstInterfaceSlot);
  const std::string at1 = std::to_string(kFirstInterfaceSlot + 1);
  const std::string at2 = std::to_string(kFirstInterfaceSlot + 2);
  const NamedSlot father = KOR_SLOT_OF(KORIPrdObject, GetFatherProduct);
  const NamedSlot root = KOR_SLOT_OF(KORIPrdObject, GetRootFather);
  const NamedSlot reference = KOR_SLOT_OF(KORIPrdObject, GetReferenceObject);
  const NamedSlot plain = KOR_SLOT_OF(Plain, Call);
  const struct {
    const char* name;
    std::vector<NamedSlot> operations;
    // Slot wanted for operations[0]; each later entry is wanted one higher. With {father,
    // reference} from kFirstInterfaceSlot, GetReferenceObject is wanted at at1 but sits at at2, so
    // it alone is named.
    long first;
    // One line for each operation out of place, in list order and ending in a newline; empty when
    // the order holds.
    std::string misplaced;
  } cases[] = {
      {"in order", {father, root, reference}, kFirstInterfaceSlot, ""},
      {"none", {}, kFirstInterfaceSlot, ""},
      {"two swapped",
       {root, father, reference},
       kFirstInterfaceSlot,
       "GetRootFather: slot " + at1 + ", not " + at0 + "\nGetFatherProduct: slot " + at0 +
           ", not " + at1 + "\n"},
      {"one left out",
       {father, reference},
       kFirstInterfaceSlot,
       "GetReferenceObject: slot " + at2 + ", not " + at1 + "\n"},
      {"not virtual", {father, plain}, kFirstInterfaceSlot, "Call: not virtual\n"},
      {"from another first slot", {root, reference}, kFirstInterfaceSlot + 1, ""},
      {"from the wrong first slot",
       {root},
       kFirstInterfaceSlot,
       "GetRootFather: slot " + at1 + ", not " + at0 + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KORTestKit::SlotOrder(c.operations, c.first), c.misplaced);
  }
}

}  // namespace
