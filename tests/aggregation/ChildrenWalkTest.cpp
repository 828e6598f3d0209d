// The children walk (GetAllChildrenReferences) against the same walk written as a
// recursion, one call level per new reference: on every shape the two make the same
// host calls in the same order and give the same result and the same references.
#include <gtest/gtest.h>

#include <string>

#include "AggregationFixture.h"
#include "KORHostFaults.h"
#include "KORIPLMClientCoreInstance.h"
#include "KOROmxSet.h"

namespace agg {
namespace {

typedef KOROmxSet<KORBaseUnknown, com_manager> VisitedSet;

// The recursive walk below products, step for step as the adapter documents it.
HRESULT RecursiveWalk(KORIPLMProducts* products, VisitedSet& visited) {
  if (!products) return E_INVALIDARG;
  KORIPLMProducts_var reference;
  {
    KORIPrdObject_var object(products);
    if (!object) return E_FAIL;
    if (object->IsReference()) {
      reference = products;
    } else {
      KORHeldRef<KORBaseUnknown> found;
      if (FAILED(object->GetReferenceObject(found.Out(), IID_KORIPrdObject)) || !found)
        return E_FAIL;
      reference = found.Get();
    }
  }
  if (!reference) return E_FAIL;
  KORHeldRef<KORIPrdIterator> iterator;
  if (FAILED(reference->Iterator(iterator.Out(), IID_KORIPrdObject, 0)) || !iterator) return E_FAIL;
  HRESULT result = S_OK;
  KORIPrdObject_var item;
  for (;;) {
    if (FAILED(iterator->Next(item)) || !item) break;
    KORHeldRef<KORBaseUnknown> child;
    result = item->GetReferenceObject(child.Out(), IID_KORIPLMProducts);
    item.Clear();
    if (FAILED(result) || !child) {
      result = E_FAIL;
    } else if (const KORBaseUnknown* key = child->GetImpl(0)) {
      if (!visited.InsertItem(com_manager(), key, 0, 0))
        result = RecursiveWalk(static_cast<KORIPLMProducts*>(child.Get()), visited);
    } else {
      result = E_FAIL;
    }
    if (FAILED(result)) break;
  }
  return result;
}

struct Walk {
  HRESULT code;
  std::string references;
  std::string trace;
};

// GetAllChildrenReferences on object, traced, with the host operation failing (unless
// null) failing throughout.
Walk ByAdapter(KORBaseUnknown* object, const char* failing) {
  KORIPrdProductChildren_var children(object);
  KORTestKit::HostTrace trace;
  if (failing) KORHostFaults::FailOperation(failing, E_UNEXPECTED);
  KORListValKORBaseUnknown_var references;
  const HRESULT code = children->GetAllChildrenReferences(references);
  return {code, Ids(references), KORHostFaults::CallTrace()};
}

// What GetAllChildrenReferences does around its walk, with the recursive walk, as
// ByAdapter: the object's products, the walk, then the set's iteration.
Walk ByRecursion(KORBaseUnknown* object, const char* failing) {
  KORIPrdProductChildren_var children(object);
  KORTestKit::HostTrace trace;
  if (failing) KORHostFaults::FailOperation(failing, E_UNEXPECTED);
  VisitedSet visited;
  KORIPLMProducts_var self(children.Get());
  const HRESULT code = RecursiveWalk(self, visited);
  KORListValKORBaseUnknown_var references;
  if (SUCCEEDED(code)) {
    KOROmxBaseIterVar each = visited.Iterator(com_manager());
    while (const void* key = each.nextItem())
      references.Append(
          KORBaseUnknown_var(const_cast<KORBaseUnknown*>(static_cast<const KORBaseUnknown*>(key))));
  }
  visited.RemoveAll(com_manager());
  return {SUCCEEDED(code) ? S_OK : E_FAIL, Ids(references), KORHostFaults::CallTrace()};
}

// Where two traces part, or "" when they are the same: the number of the first call
// that differs and the two calls there.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t call = 1, at = 0;
  for (;;) {
    const std::size_t endA = a.find('\n', at), endB = b.find('\n', at);
    const std::string lineA = a.substr(at, endA - at), lineB = b.substr(at, endB - at);
    if (lineA != lineB || (endA == std::string::npos) != (endB == std::string::npos))
      return "call " + std::to_string(call) + ": \"" + lineA + "\" against \"" + lineB + "\"";
    if (endA == std::string::npos) return "";
    at = endA + 1;
    ++call;
  }
}

class ChildrenWalk : public Aggregation {
 protected:
  // Adds to the fixture's structure, below P's sibling T: a binary tree of distinct
  // references three levels deep (t, t0, t1, t00, ...), a chain of 40 references (c0 ..
  // c40) under its last leaf, and a doubling of six levels (d0 .. d6) under t1.
  void SetUp() override {
    Aggregation::SetUp();
    s.Reference("t", "VltProduct");
    for (const std::string above : {"t", "t0", "t1", "t00", "t01", "t10", "t11"}) {
      for (const char side : {'0', '1'}) {
        const std::string below = above + side;
        if (below.size() > 4) break;
        s.Reference(below, "VltProduct").Instance(below + ".i", "VltProductInstance", above, below);
      }
    }
    s.Reference("c0", "VltProduct").Instance("c0.i", "VltProductInstance", "t111", "c0");
    for (int k = 1; k <= 40; ++k) {
      const std::string id = "c" + std::to_string(k);
      s.Reference(id, "VltProduct")
          .Instance(id + ".i", "VltProductInstance", "c" + std::to_string(k - 1), id);
    }
    s.Reference("d0", "VltProduct").Instance("d0.i", "VltProductInstance", "t1", "d0");
    for (int k = 1; k <= 6; ++k) {
      const std::string above = "d" + std::to_string(k - 1), here = "d" + std::to_string(k);
      s.Reference(here, "VltProduct");
      for (const char* copy : {".1", ".2"})
        s.Instance(here + copy, "VltProductInstance", above, here);
    }
    // Instances of references walked elsewhere, met again from another place.
    s.Instance("t01.again", "VltProductInstance", "t10", "t01")
        .Instance("d3.again", "VltProductInstance", "c20", "d3");
  }
};

TEST_F(ChildrenWalk, MakesTheHostCallsOfTheRecursiveWalkInItsOrder) {
  const struct {
    const char* name;
    const char* start;
    const char* removedFrom;  // an object that loses an interface, or null
    const IID* removed;
    const char* failing;  // a host operation that fails, or null
    bool fails;           // whether the walk fails
  } cases[] = {
      {"the fixture's product", "P", nullptr, nullptr, nullptr, false},
      {"from an instance", "a.1", nullptr, nullptr, nullptr, false},
      {"the tree, the chain and the doubling", "t", nullptr, nullptr, nullptr, false},
      {"from inside the chain", "c30.i", nullptr, nullptr, nullptr, false},
      {"a leaf", "W", nullptr, nullptr, nullptr, false},
      {"a child without its reference, two levels down", "P", "b.3", &IID_KORIPLMClientCoreInstance,
       nullptr, true},
      {"a reference without products, deep in the chain", "t", "c25", &IID_KORIPLMProducts, nullptr,
       true},
      {"a reference without product object, deep in the chain", "t", "c33", &IID_KORIPrdObject,
       nullptr, true},
      {"a failing iterator", "t", nullptr, nullptr, "KORIPLMProducts::Iterator", true},
      {"a failing Next", "t", nullptr, nullptr, "KORIPrdIterator::Next", false},
      {"a failing reference entity", "t", nullptr, nullptr,
       "KORIPLMClientCoreInstance::GetReferenceEntity", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.removedFrom) Component(c.removedFrom)->RemoveInterface(*c.removed);
    KORTestKit::RefSnapshot before;
    const Walk adapter = ByAdapter(s.Get(c.start), c.failing);
    const Walk recursion = ByRecursion(s.Get(c.start), c.failing);
    EXPECT_EQ(adapter.code, c.fails ? E_FAIL : S_OK);
    EXPECT_EQ(adapter.code, recursion.code);
    EXPECT_EQ(adapter.references, recursion.references);
    EXPECT_FALSE(adapter.trace.empty());
    EXPECT_EQ(FirstDifference(adapter.trace, recursion.trace), "");
    EXPECT_EQ(before.ChangesSince(), "");
    if (c.removedFrom) Component(c.removedFrom)->RestoreInterface(*c.removed);
  }
}

TEST_F(ChildrenWalk, ListsTheReferencesInTheOrderOfFirstDiscovery) {
  // Depth first, each new reference walked at once: the order shows where the walk
  // descends and that a reference met again is not walked twice.
  const Walk walk = ByAdapter(s.Get("t"), nullptr);
  std::string expected = "t0,t00,t000,t001,t01,t010,t011,t1,t10,t100,t101,t11,t110,t111";
  for (int k = 0; k <= 40; ++k) expected += ",c" + std::to_string(k);
  // Back at c20, its second instance leads into the doubling; back at t1, its own.
  expected += ",d3,d4,d5,d6,d0,d1,d2";
  EXPECT_EQ(walk.code, S_OK);
  EXPECT_EQ(walk.references, expected);
}

}  // namespace
}  // namespace agg
