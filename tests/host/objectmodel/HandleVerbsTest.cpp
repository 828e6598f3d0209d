// The ownership verbs of the handles, each pinned by the AddRef, Release and
// QueryInterface calls it costs an object that counts them.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORIPrdIterator.h"
#include "KORTestKit.h"

namespace {

// The cases below fill this by position, so the order matters: {1, 0, 1} reads as one AddRef, no
// Release and one query.
struct Traffic {
  int addRefs = 0;
  int releases = 0;
  int queries = 0;
};

// A standalone iterator that counts the calls of the three IUnknown operations.
class CountingIterator : public KORIPrdIterator {
 public:
  using KORBaseUnknown::QueryInterface;
  // Each override counts first and then forwards to KORBaseUnknown, so the object keeps a real
  // reference count while its traffic is recorded.
  HRESULT QueryInterface(const IID& iid, void** out) override {
    ++_traffic.queries;
    return KORBaseUnknown::QueryInterface(iid, out);
  }
  unsigned long AddRef() override {
    ++_traffic.addRefs;
    return KORBaseUnknown::AddRef();
  }
  unsigned long Release() override {
    ++_traffic.releases;
    return KORBaseUnknown::Release();
  }
  // No case iterates, so both overloads simply fail.
  HRESULT Next(KORBaseUnknown_var&) override { return E_FAIL; }
  HRESULT Next(KORBaseUnknown*&) override { return E_FAIL; }

  // Starts counting afresh; Since() is what was counted from then on.
  void Mark() { _traffic = Traffic(); }
  // Returns a copy, so a caller can keep the figures and still make clean-up calls that go on
  // counting in the object.
  Traffic Since() const { return _traffic; }

 private:
  Traffic _traffic;
};

// Each case gets a fresh object, and its verb marks, acts and returns the counts. The return value
// is built before the lambda's local handles are destroyed, so the releases of their destructors
// stay out of the result.
TEST(HandleVerbs, EachCostsExactlyWhatItPromises) {
  struct Case {
    const char* name;
    // Sets up, marks, runs the verb and answers what it cost.
    std::function<Traffic(CountingIterator&)> verb;
    Traffic expected;
  };
  const Case cases[] = {
      {"KORRetain adds a reference without a query",
       [](CountingIterator& o) {
         o.Mark();
         KORIPrdIterator_var kept(KORRetain, &o);
         return o.Since();
       },
       {1, 0, 0}},
      {"KORAttach takes the reference over",
       [](CountingIterator& o) {
         // Gives the handle a reference of its own to take over. Without it, the handle's
         // destructor would release the one that the test loop still holds.
         o.AddRef();
         o.Mark();
         KORIPrdIterator_var taken(KORAttach, &o);
         return o.Since();
       },
       {0, 0, 0}},
      {"a raw pointer is cast through one query",
       [](CountingIterator& o) {
         o.Mark();
         // The cast to the base pointer makes the handle ask for its interface. The reference
         // gained with that query is the one it keeps, hence one AddRef and no Release.
         KORIPrdIterator_var cast(static_cast<KORBaseUnknown*>(&o));
         return o.Since();
       },
       {1, 0, 1}},
      {"a copy adds a reference",
       [](CountingIterator& o) {
         KORIPrdIterator_var first(KORRetain, &o);
         o.Mark();
         KORIPrdIterator_var copy(first);
         return o.Since();
       },
       {1, 0, 0}},
      {"move construction hands the reference over",
       [](CountingIterator& o) {
         KORIPrdIterator_var first(KORRetain, &o);
         o.Mark();
         KORIPrdIterator_var moved(std::move(first));
         EXPECT_TRUE(!first);
         EXPECT_EQ(moved.Get(), &o);
         return o.Since();
       },
       {0, 0, 0}},
      {"move assignment hands the reference over",
       [](CountingIterator& o) {
         KORIPrdIterator_var first(KORRetain, &o);
         KORIPrdIterator_var target;
         o.Mark();
         target = std::move(first);
         EXPECT_TRUE(!first);
         EXPECT_EQ(target.Get(), &o);
         return o.Since();
       },
       {0, 0, 0}},
      {"move assignment releases what it replaces, and only that",
       [](CountingIterator& o) {
         KORIPrdIterator_var first(KORRetain, &o);
         // Both handles hold the same object, so the count goes from 3 to 2: the reference that
         // target held is released, and the one from first changes hands uncounted.
         KORIPrdIterator_var target(KORRetain, &o);
         o.Mark();
         target = std::move(first);
         return o.Since();
       },
       {0, 1, 0}},
      {"a plain handle moves without traffic",
       [](CountingIterator& o) {
         KORBaseUnknown_var first(&o);
         o.Mark();
         KORBaseUnknown_var moved(std::move(first));
         KORBaseUnknown_var target;
         target = std::move(moved);
         EXPECT_TRUE(!first);
         EXPECT_TRUE(!moved);
         return o.Since();
       },
       {0, 0, 0}},
      {"moving a plain handle into an interface handle casts it",
       [](CountingIterator& o) {
         KORBaseUnknown_var plain(&o);
         KORIPrdIterator_var typed;
         // Seen as a plain handle, typed must still cast what it is given. The query adds a
         // reference and the one held by plain is released, which leaves the total unchanged.
         KORBaseUnknown_var& asPlain = typed;
         o.Mark();
         asPlain = std::move(plain);
         EXPECT_TRUE(!plain);
         EXPECT_EQ(typed.Get(), &o);
         return o.Since();
       },
       {1, 1, 1}},
      {"a growing vector of handles moves them",
       [](CountingIterator& o) {
         std::vector<KORIPrdIterator_var> handles;
         handles.emplace_back(KORRetain, &o);
         handles.emplace_back(KORRetain, &o);
         o.Mark();
         // Growing past the two elements reallocates. std::vector moves copyable elements only
         // when their move constructor is noexcept; otherwise it would copy them, at the cost of
         // two AddRefs and two Releases here.
         handles.reserve(64);
         return o.Since();
       },
       {0, 0, 0}},
      {"CopyTo gives the out pointer a reference",
       [](CountingIterator& o) {
         KORIPrdIterator_var held(KORRetain, &o);
         KORBaseUnknown* out = nullptr;
         o.Mark();
         held.CopyTo(out);
         // Taken before the Release below, which only gives back the reference that CopyTo handed
         // out.
         const Traffic traffic = o.Since();
         out->Release();
         return traffic;
       },
       {1, 0, 0}},
      {"Detach hands the reference out",
       [](CountingIterator& o) {
         KORIPrdIterator_var held(KORRetain, &o);
         o.Mark();
         KORIPrdIterator* out = held.Detach();
         const Traffic traffic = o.Since();
         EXPECT_TRUE(!held);
         // After Detach the reference belongs to the caller, so it has to be released by hand.
         out->Release();
         return traffic;
       },
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // KORAttach takes over the reference that the new object starts with, so the count is 1 when
    // the verb begins.
    KORHeldRef<CountingIterator> object(KORAttach, new CountingIterator);
    const Traffic seen = c.verb(*object.Get());
    EXPECT_EQ(seen.addRefs, c.expected.addRefs);
    EXPECT_EQ(seen.releases, c.expected.releases);
    EXPECT_EQ(seen.queries, c.expected.queries);
    // Whatever the case held is gone with it: only the test's reference is left.
    EXPECT_EQ(KORTestKit::RefCountOf(object.Get()), 1u);
  }
}

}  // namespace
