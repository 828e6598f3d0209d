// The ten operations of the product object interface on the four kinds of object, in one
// table: a row per call, a column per kind, so that what differs between the kinds is
// read across a line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "KORIPLMClientCoreEntity.h"
#include "NavigationFixture.h"

namespace nav {
namespace {

const Asked kObject = As<KORIPrdObject>();
const Asked kInstance = As<KORIPrdInstance>();
const Asked kEntity = As<KORIPLMClientCoreEntity>();

enum class Op {
  GetFatherProduct,
  GetRootFather,
  GetReferenceObject,
  IsReference,
  FindInstance,
  GetInstances,
  GetAllInstances,
  GetAllInstancesInContexts,
  IsAnInstanceOf,
  IsRoot,
};

// One call: the operation, the object it is given (the context searched, the one context
// listed, or the reference compared with; null passes null), the interface asked for and
// whether the out pointer is set on entry.
struct Call {
  Op op;
  const char* given;
  Asked asked;
  bool outSet;

  Call Set() const { return {op, given, asked, true}; }
  bool TakesObject() const {
    return op == Op::FindInstance || op == Op::GetAllInstancesInContexts ||
           op == Op::IsAnInstanceOf;
  }
  bool AsksInterface() const {
    return op != Op::IsReference && op != Op::IsAnInstanceOf && op != Op::IsRoot;
  }
  // "FindInstance(arm, KORIPrdObject), out set".
  std::string Name() const {
    static const char* const names[] = {
        "GetFatherProduct", "GetRootFather", "GetReferenceObject", "IsReference",
        "FindInstance",     "GetInstances",  "GetAllInstances",    "GetAllInstancesInContexts",
        "IsAnInstanceOf",   "IsRoot",
    };
    std::string text = names[static_cast<int>(op)] + std::string("(");
    if (TakesObject()) text += given ? given : "null";
    if (TakesObject() && AsksInterface()) text += ", ";
    if (AsksInterface()) text += asked.name;
    return text + (outSet ? "), out set" : ")");
  }
};

Call Father(const Asked& asked = kObject) { return {Op::GetFatherProduct, nullptr, asked, false}; }
Call RootFather(const Asked& asked = kObject) { return {Op::GetRootFather, nullptr, asked, false}; }
Call Reference(const Asked& asked = kObject) {
  return {Op::GetReferenceObject, nullptr, asked, false};
}
Call IsReference() { return {Op::IsReference, nullptr, {}, false}; }
Call FindIn(const char* context, const Asked& asked = kObject) {
  return {Op::FindInstance, context, asked, false};
}
Call Instances() { return {Op::GetInstances, nullptr, kObject, false}; }
Call AllInstances() { return {Op::GetAllInstances, nullptr, kObject, false}; }
Call InContexts(const char* context) {
  return {Op::GetAllInstancesInContexts, context, kObject, false};
}
Call InstanceOf(const char* reference) { return {Op::IsAnInstanceOf, reference, {}, false}; }
Call IsRoot() { return {Op::IsRoot, nullptr, {}, false}; }

// What a call should give on each kind, as Answer writes it; "-" for a call that the table
// does not make on that kind: the answer would be the host's search rather than the
// adapter's, or (where a comment says so) the call writes over the pointer it was lent.
struct KindRow {
  Call call;
  const char* instance;      // bolt.1
  const char* reference;     // bolt
  const char* repInstance;   // shape.1
  const char* repReference;  // shape
};

const char* const kAllBolts = "[bolt.1,bolt.2,bolt.3]";
const char* const kArmBolts = "[bolt.1,bolt.2]";

const KindRow kRows[] = {
    // A call, then the answers of bolt.1, bolt, shape.1 and shape.
    {Father(), "arm", "E_FAIL", "bolt", "E_NOTIMPL"},
    {Father(kEntity), "arm", "E_FAIL", "bolt", "E_NOTIMPL"},
    {Father(kInstance), "E_NOINTERFACE", "E_FAIL", "E_NOINTERFACE", "E_NOTIMPL"},
    {Father().Set(), "E_INVALIDARG", "E_FAIL", "E_INVALIDARG", "E_NOTIMPL"},
    {RootFather(), "arm", "bolt", "bolt", "E_NOTIMPL"},
    {RootFather(kEntity), "arm", "bolt", "bolt", "E_NOTIMPL"},
    {RootFather(kInstance), "E_NOINTERFACE", "E_NOINTERFACE", "E_NOINTERFACE", "E_NOTIMPL"},
    // A reference hands a set out pointer to its own query, which writes over it.
    {RootFather().Set(), "E_INVALIDARG", "-", "E_INVALIDARG", "E_NOTIMPL"},
    {Reference(), "bolt", "bolt", "shape", "E_NOTIMPL"},
    {Reference(kInstance), "E_NOINTERFACE", "E_NOINTERFACE", "E_NOINTERFACE", "E_NOTIMPL"},
    {Reference().Set(), "E_INVALIDARG", "-", "E_INVALIDARG", "E_NOTIMPL"},
    {IsReference(), "FALSE", "TRUE", "FALSE", "FALSE"},
    {IsRoot(), "FALSE", "TRUE", "FALSE", "TRUE"},
    {FindIn("arm"), "bolt.1", "E_FAIL", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("root", kInstance), "bolt.1", "E_FAIL", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("other"), "E_FAIL", "E_FAIL", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("bolt", kEntity), "-", "bolt", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("bolt.1"), "-", "E_FAIL", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("shape"), "-", "E_FAIL", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn(nullptr), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("arm").Set(), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("bolt").Set(), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {FindIn("shape").Set(), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {Instances(), "E_FAIL", "E_NOTIMPL", "E_NOTIMPL", "E_NOTIMPL"},
    {Instances().Set(), "E_FAIL", "E_NOTIMPL", "E_NOTIMPL", "E_NOTIMPL"},
    {AllInstances(), kAllBolts, kAllBolts, "E_NOTIMPL", "E_NOTIMPL"},
    {AllInstances().Set(), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {InContexts("arm"), kArmBolts, kArmBolts, "E_NOTIMPL", "E_NOTIMPL"},
    {InContexts("root"), kAllBolts, kAllBolts, "E_NOTIMPL", "E_NOTIMPL"},
    {InContexts("other"), "[]", "[]", "E_NOTIMPL", "E_NOTIMPL"},
    {InContexts("bolt"), "-", "-", "E_NOTIMPL", "E_NOTIMPL"},
    {InContexts(nullptr), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {InContexts("arm").Set(), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {InContexts("bolt").Set(), "E_INVALIDARG", "E_INVALIDARG", "E_NOTIMPL", "E_NOTIMPL"},
    {InstanceOf("bolt"), "TRUE", "FALSE", "FALSE", "FALSE"},
    {InstanceOf("other"), "FALSE", "FALSE", "FALSE", "FALSE"},
    {InstanceOf("arm.1"), "FALSE", "FALSE", "FALSE", "FALSE"},
    {InstanceOf("shape"), "FALSE", "FALSE", "FALSE", "FALSE"},
    {InstanceOf(nullptr), "FALSE", "FALSE", "FALSE", "FALSE"},
};

std::string CodeName(long code) {
  const struct {
    HRESULT code;
    const char* name;
  } names[] = {{S_OK, "S_OK"},     {E_NOTIMPL, "E_NOTIMPL"},       {E_NOINTERFACE, "E_NOINTERFACE"},
               {E_FAIL, "E_FAIL"}, {E_UNEXPECTED, "E_UNEXPECTED"}, {E_INVALIDARG, "E_INVALIDARG"}};
  for (const auto& known : names)
    if (known.code == code) return known.name;
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(code) & 0xFFFFFFFFul);
  return text;
}

// An outcome as the table writes it. A boolean answer is TRUE or FALSE. A success that
// handed something back is what it handed back: the id of an object that came queried
// for the interface asked for ("arm"; "arm:KORIPrdInstance" for one that came as another
// interface), or the ids an iterator yielded. Anything else is the code's name, followed
// by what came back with it; an out pointer set on entry that the call changed adds
// "CHANGED".
std::string Answer(const Call& call, const Outcome& outcome) {
  if (!call.AsksInterface()) {
    return outcome.code == TRUE ? "TRUE" : outcome.code == FALSE ? "FALSE" : CodeName(outcome.code);
  }
  std::string yielded = outcome.yielded;
  if (call.outSet && yielded == "untouched") yielded.clear();
  const std::string suffix = std::string(":") + call.asked.name;
  if (yielded.size() > suffix.size() &&
      yielded.compare(yielded.size() - suffix.size(), suffix.size(), suffix) == 0)
    yielded.resize(yielded.size() - suffix.size());
  if (outcome.code == S_OK && !yielded.empty()) return yielded;
  return CodeName(outcome.code) + (yielded.empty() ? "" : " " + yielded);
}

class ProductObjectAdapters : public Navigation {
 protected:
  // Makes the call on subject with the out pointer null or set on entry; what it handed
  // back is described and released.
  Outcome Make(const Call& call, KORIPrdObject* p, KORIPrdObject* given,
               KORListValKORBaseUnknown_var* contexts) {
    // Calls that take no interface name none; the identifier is never read for them.
    static const IID kNone{};
    const IID& iid = call.asked.iid ? *call.asked.iid : kNone;
    auto object = [&](auto op) { return call.outSet ? Keep(objectSentinel, op) : Yield(op); };
    auto iterator = [&](auto op) {
      return call.outSet ? Keep(iteratorSentinel, op) : YieldIterator(op);
    };
    switch (call.op) {
      case Op::GetFatherProduct:
        return object([&](auto& o) { return p->GetFatherProduct(o, iid); });
      case Op::GetRootFather:
        return object([&](auto& o) { return p->GetRootFather(o, iid); });
      case Op::GetReferenceObject:
        return object([&](auto& o) { return p->GetReferenceObject(o, iid); });
      case Op::IsReference:
        return Boolean(p->IsReference());
      case Op::FindInstance:
        return object([&](auto& o) { return p->FindInstance(given, o, iid); });
      case Op::GetInstances:
        return iterator([&](auto& o) { return p->GetInstances(o, iid); });
      case Op::GetAllInstances:
        return iterator([&](auto& o) { return p->GetAllInstances(o, iid); });
      case Op::GetAllInstancesInContexts:
        return iterator([&](auto& o) { return p->GetAllInstancesInContexts(contexts, o, iid); });
      case Op::IsAnInstanceOf:
        return Boolean(p->IsAnInstanceOf(given));
      case Op::IsRoot:
        return Boolean(p->IsRoot());
    }
    return {E_UNEXPECTED, "no such operation"};
  }
};

TEST_F(ProductObjectAdapters, EachKindAnswersAsItsColumnSays) {
  const struct {
    const char* kind;
    const char* subject;
    const char* KindRow::*expected;
  } columns[] = {
      {"instance", "bolt.1", &KindRow::instance},
      {"reference", "bolt", &KindRow::reference},
      {"representation instance", "shape.1", &KindRow::repInstance},
      {"representation reference", "shape", &KindRow::repReference},
  };
  KORTestKit::LogCapture quiet;  // the instance's search logs on every call
  for (const KindRow& row : kRows) {
    for (const auto& column : columns) {
      const char* expected = row.*column.expected;
      if (std::string(expected) == "-") continue;
      SCOPED_TRACE(row.call.Name() + " on the " + column.kind);
      KORIPrdObject_var subject = Prd(column.subject);
      KORIPrdObject_var given = row.call.given ? Prd(row.call.given) : KORIPrdObject_var();
      KORListValKORBaseUnknown_var listed;
      if (row.call.given) listed.Append(KORBaseUnknown_var(given));
      KORListValKORBaseUnknown_var* contexts = row.call.given ? &listed : nullptr;
      KORTestKit::RefSnapshot before;
      EXPECT_EQ(Answer(row.call, Make(row.call, subject, given, contexts)), expected);
      EXPECT_EQ(before.ChangesSince(), "");
    }
  }
}

}  // namespace
}  // namespace nav
