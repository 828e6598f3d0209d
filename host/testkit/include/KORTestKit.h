// The host's test kit: checks that operations leave every reference count where it
// was, sweeps a host error over every host call of an operation, captures the error
// log and checks a component's query rules.
//
//   KORTestKit::SweepReport report = KORTestKit::FaultSweep([&] {
//     KORHeldRef<KORBaseUnknown> father;  // released however op ends
//     object->GetFatherProduct(father.Out(), IID_KORIPrdObject);
//   });
//   EXPECT_TRUE(report.Ok()) << report.Describe();
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "KORBaseUnknown.h"
#include "KORComponent.h"
#include "KOROmx.h"

namespace KORTestKit {

// The reference counts of every live component and standalone object at one moment.
class RefSnapshot {
 public:
  RefSnapshot();
  // What differs now: counts that moved, objects that came or went. Empty when none.
  std::string ChangesSince() const;
  // The count recorded for an object, or 0 when it was not live.
  unsigned long CountOf(const KORBaseUnknown* object) const;

 private:
  std::map<const KORBaseUnknown*, KORLiveObject> _objects;
};

// The current reference count of the component or standalone object behind object.
unsigned long RefCountOf(const KORBaseUnknown* object);

// What a fault sweep found: how often it ran the operation and what went wrong.
struct SweepReport {
  long runs = 0;       // how many times the operation ran
  long hostCalls = 0;  // host calls of the run that met no fault
  // What the sweep found wrong, one line each, "k=3: ..." for the run with the host error
  // at host call 3: counts that moved, a host error swallowed or made up, an exception
  // of another kind out of the operation.
  std::vector<std::string> problems;
  // Why the sweep could not test the operation, or empty: the operation made no host
  // call, so no host error could be raised in it.
  std::string untested;
  bool Ok() const { return problems.empty() && untested.empty(); }
  std::string Describe() const;
};

// Runs op with the host error raised at host call k, for k = 1, 2, ... until a run
// completes without meeting it. At every k the error must come out of op unchanged
// and every reference count must be back where it was; the last run must leave the
// counts balanced too. op must be repeatable (each run starts afresh), and must hold
// every object it obtains in a handle (a _var, KORHeldRef, or one taken over with
// KORAttach): the host error is a C++ exception (KORHostError) that passes through op,
// and a raw pointer held across a host call leaks, which the sweep reports. Any other
// exception out of op (a module's override that throws) ends the sweep as a problem
// that names it.
SweepReport FaultSweep(const std::function<void()>& op, long maxCalls = 100000);

// Switches host call tracing on for its lifetime, with a clean plan at both ends.
class HostTrace {
 public:
  HostTrace();
  ~HostTrace();
  HostTrace(const HostTrace&) = delete;
  HostTrace& operator=(const HostTrace&) = delete;
};

// Collects the error-log records written while it lives, without echoing them.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<KOROmxLogRecord> Records() const;

 private:
  std::size_t _start;
};

// Checks the query rules over an object and every interface of its component: the
// base object reached from every interface is the same pointer, queries are
// reflexive, symmetric and transitive and keep yielding the same objects, and the
// checks leave the reference counts as they were. Returns the violations found.
std::vector<std::string> CheckQueryRules(KORBaseUnknown* object);

// Runs fn on a new thread with a stack of bytes and waits for it: for deep walks that
// need more stack than a main thread has (1 MiB on Windows). False when the thread
// could not be started.
bool RunOnStack(std::size_t bytes, const std::function<void()>& fn);

// Printable form of an IID: its 32 hexadecimal digits grouped 8-4-4-4-12, after the
// interface's name when it is one of the host's ("KORIPrdObject
// 7c1f0a01-0000-4b10-8000-000000000001").
std::string ToString(const IID& iid);
// The name of the host's interface of that identifier, or null when it is none of them.
const char* InterfaceName(const IID& iid);

// The slot that the thunk at code jumps through when it is the Microsoft ABI's call
// thunk of a virtual member (load the virtual table from the object, jump through one
// of its entries); -1 for any other code.
long VirtualSlotOfCallThunk(const void* code);

// The virtual-table slot of a virtual member function; -1 when member is not virtual.
// Itanium C++ ABI (g++ and clang++ on Linux and mingw): a pointer to a virtual member
// holds 1 + the slot's byte offset. Microsoft C++ ABI: it holds the address of a call
// thunk, whose code names the slot (and, for a class with several bases, an adjustment
// of the object that is 0 for the first base line).
template <class F>
long VirtualSlot(F member) {
#if defined(_MSC_VER)
  static_assert(sizeof(F) == sizeof(void*) || sizeof(F) == 2 * sizeof(void*),
                "not a Microsoft member pointer of a class without virtual bases");
  const void* code = nullptr;
  std::memcpy(&code, &member, sizeof code);
  return VirtualSlotOfCallThunk(code);
#else
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(F) == sizeof(Representation), "not an Itanium member pointer");
  Representation r;
  std::memcpy(&r, &member, sizeof r);
  if ((r.pointer & 1u) == 0) return -1;
  return static_cast<long>((r.pointer - 1) / sizeof(void*));
#endif
}

// The slots of KORBaseUnknown's virtual destructor: a complete and a deleting one
// under the Itanium ABI, one scalar deleting destructor under the Microsoft ABI.
#if defined(_MSC_VER)
constexpr long kDestructorSlots = 1;
#else
constexpr long kDestructorSlots = 2;
#endif

// Slot of the first operation that an interface adds to the sixteen of KORBaseUnknown.
constexpr long kFirstInterfaceSlot = 15 + kDestructorSlots;

// An operation by name and the virtual-table slot it sits in (VirtualSlot).
struct NamedSlot {
  const char* name;
  long slot;
};

// The NamedSlot of operation op of class C: KOR_SLOT_OF(KORIPrdObject, IsRoot).
#define KOR_SLOT_OF(C, op) \
  ::KORTestKit::NamedSlot { #op, ::KORTestKit::VirtualSlot(&C::op) }

// Checks that the operations sit in consecutive slots from first on, in the order given.
// Returns one line per operation out of place ("IsRoot: slot 20, not 26", "Next: not
// virtual"), or "" when every one is where the order puts it.
//
//   EXPECT_EQ(KORTestKit::SlotOrder({KOR_SLOT_OF(C, GetRoot), KOR_SLOT_OF(C, Select)}), "");
std::string SlotOrder(const std::vector<NamedSlot>& operations, long first = kFirstInterfaceSlot);

}  // namespace KORTestKit
