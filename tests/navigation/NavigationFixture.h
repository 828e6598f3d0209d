// The product structure that the navigation tests run over, with the example module's
// types and adapters:
//
//   root                 VltProduct
//     arm.1   -> arm     VltProductInstance
//     bolt.3  -> bolt
//   arm
//     bolt.1  -> bolt
//     bolt.2  -> bolt
//   bolt
//     shape.1 -> shape   VltRepresentationInstance
//   other                (no instances)
//   shape                VltRepresentation
//
// Outcomes describe what an operation handed back as text ("bolt:KORIPrdObject", the
// ids an iterator yielded, "untouched" for an out pointer left as it was) and release
// it, so that a table can compare them and check that no reference moved.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KORIPrdInstance.h"
#include "KORIPrdIterator.h"
#include "KORIPrdObject.h"
#include "KORPSObject.h"
#include "KORTestKit.h"
#include "KORTestSession.h"
#include "VeltraneExample.h"

// On Windows the host's headers bring <windows.h>, whose winbase.h defines an obsolete
// Yield() macro; the helpers below take that name.
#undef Yield

namespace nav {

struct Outcome {
  long code;  // the HRESULT, or the boolean answer
  std::string yielded;
  bool operator==(const Outcome& other) const {
    return code == other.code && yielded == other.yielded;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{0x" << std::hex << static_cast<unsigned long>(o.code) << std::dec << ", \""
             << o.yielded << "\"}";
}

// An interface: its identifier, and its name as an object handed back for it reports it.
struct Asked {
  const IID* iid;
  const char* name;
};
template <class Interface>
Asked As() {
  return {&Interface::ClassId(), Interface::InterfaceName()};
}

// "id:Interface" of an object handed back, then released; "" for null.
inline std::string Describe(KORBaseUnknown* object) {
  KORBaseUnknown_var held(KORAttach, object);
  if (!object) return "";
  const KORPSObject* ps = KORPSObject::Of(object);
  return (ps ? ps->Id() : std::string("?")) + ":" + object->IsA();
}

// The ids an iterator yields, comma-separated; the iterator is released. "" for null.
inline std::string Drain(KORIPrdIterator* iterator) {
  KORIPrdIterator_var held(KORAttach, iterator);
  if (!iterator) return "";
  std::string ids = "[";
  KORBaseUnknown_var item;
  while (SUCCEEDED(iterator->Next(item)) && !!item) {
    const KORPSObject* ps = KORPSObject::Of(item);
    if (ids.size() > 1) ids += ",";
    ids += ps ? ps->Id() : "?";
  }
  return ids + "]";
}

// op(out) with an out pointer that starts null; what it handed back is described and
// released.
template <class F>
Outcome Yield(F op) {
  KORBaseUnknown* out = nullptr;
  const HRESULT hr = op(out);
  return {hr, Describe(out)};
}
template <class F>
Outcome YieldIterator(F op) {
  KORIPrdIterator* out = nullptr;
  const HRESULT hr = op(out);
  return {hr, Drain(out)};
}
// op(out) with an out pointer set to sentinel on entry: "untouched" when it stays so.
template <class T, class F>
Outcome Keep(T* sentinel, F op) {
  T* out = sentinel;
  const HRESULT hr = op(out);
  return {hr, out == sentinel ? "untouched" : "CHANGED"};
}
// from queried for iid into out, as a derived adapter would hand an object back.
inline HRESULT QueryInto(KORBaseUnknown* from, const IID& iid, KORBaseUnknown*& out) {
  void* queried = nullptr;
  const HRESULT hr = from->QueryInterface(iid, &queried);
  out = static_cast<KORBaseUnknown*>(queried);
  return hr;
}
inline Outcome Boolean(KORBoolean answer) { return {answer, ""}; }

// An iterator that yields nothing, to stand in a set out pointer.
class NothingIterator : public KORIPrdIterator {
 public:
  HRESULT Next(KORBaseUnknown_var&) override { return E_FAIL; }
  HRESULT Next(KORBaseUnknown*&) override { return E_FAIL; }
};

class Navigation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { VltInstallExample(); }

  void SetUp() override {
    s.Reference("root", "VltProduct")
        .Reference("arm", "VltProduct")
        .Reference("bolt", "VltProduct")
        .Reference("other", "VltProduct")
        .RepReference("shape", "VltRepresentation")
        .Instance("arm.1", "VltProductInstance", "root", "arm")
        .Instance("bolt.1", "VltProductInstance", "arm", "bolt")
        .Instance("bolt.2", "VltProductInstance", "arm", "bolt")
        .Instance("bolt.3", "VltProductInstance", "root", "bolt")
        .RepInstance("shape.1", "VltRepresentationInstance", "bolt", "shape");
    objectSentinel = s.Get("other");
    iteratorSentinel = new NothingIterator;
  }
  void TearDown() override { iteratorSentinel->Release(); }

  KORIPrdObject_var Prd(const std::string& id) const { return KORIPrdObject_var(s.Get(id)); }
  KORIPrdInstance_var PrdInstance(const std::string& id) const {
    return KORIPrdInstance_var(s.Get(id));
  }

  // A row of a behaviour table: an operation on the subject and what it should give.
  struct Row {
    const char* name;
    std::function<Outcome()> call;
    Outcome expected;
  };
  // Runs each row, checks its outcome and that it left every reference count as it was.
  static void RunTable(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      KORTestKit::RefSnapshot before;
      EXPECT_EQ(row.call(), row.expected);
      EXPECT_EQ(before.ChangesSince(), "");
    }
  }

  KORTestKit::TestSession s;
  KORBaseUnknown* objectSentinel = nullptr;     // a set out pointer, lent
  KORIPrdIterator* iteratorSentinel = nullptr;  // a set out iterator
};

}  // namespace nav
