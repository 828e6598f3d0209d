/*
 * Records host calls and carries out planned failures from one process-wide state, whose plans and
 * records a mutex guards. Switching tracing on installs Traced as the call hook, and there the
 * planned failures and the planned raise take effect. Meta-class requests come through a separate
 * hook, set during static initialisation, and are counted whether tracing is on or off.
 */
#include "KORHostFaults.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "KORHostError.h"
#include "KORHostFaultHook.h"
#include "KORHostFaultNotes.h"

namespace {

struct FaultState {
  std::mutex mutex;
  long calls = 0;
  long raiseAt = 0;
  bool raised = false;
  std::map<std::string, HRESULT> failures;
  std::map<std::string, long> counts;
  std::string trace;
  std::string missedBaseTypes;
  std::map<std::string, long> metaRequests;
  std::atomic<int> metaDelay{0};
  std::atomic<bool> tracing{false};  // notes are kept while tracing only
};

// Never deleted, so the state stays usable for calls made while static objects are being
// destroyed.
FaultState& State() {
  static FaultState* const state = new FaultState;
  return *state;
}

// The host's entry hook while tracing is on.
HRESULT Traced(const char* operation) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.calls;
  ++s.counts[operation];
  s.trace += operation;
  s.trace += '\n';
  // The call is already counted and traced here, so the raising call shows in the records, and the
  // raise wins over a failure planned for the same operation. After RaiseAtCall(2) the second call
  // throws; the third, with calls at 3, no longer matches.
  if (s.raiseAt != 0 && s.calls == s.raiseAt) {
    s.raised = true;
    const std::string message =
        "host error raised at call " + std::to_string(s.calls) + " (" + operation + ")";
    throw KORHostError(message.c_str());
  }
  auto it = s.failures.find(operation);
  return it == s.failures.end() ? S_OK : it->second;
}

// Counts a meta-class request and waits the delay a test asked for.
void MetaObjectRequested(const char* className) {
  FaultState& s = State();
  {
    // The lock ends with this block, before the sleep, so delayed requests of several threads can
    // overlap.
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.metaRequests[className];
  }
  if (int delay = s.metaDelay.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

// Meta-class requests are counted from the load of the host on.
struct CountAtLoad {
  CountAtLoad() { KORHostFaults::SetMetaObjectHook(&MetaObjectRequested); }
} countAtLoad;

}  // namespace

void KORHostFaults::SetTracing(bool on) {
  State().tracing = on;
  KORHostFaults::SetCallHook(on ? &Traced : nullptr);
}

// Takes effect only while Traced is the call hook; a later code for the same operation replaces
// the earlier one.
void KORHostFaults::FailOperation(const char* operation, HRESULT code) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.failures[operation] = code;
}

void KORHostFaults::RaiseAtCall(long k) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Only the numbering restarts: the trace, the counts per operation and the planned failures
  // stay, so CallsOf can exceed CallCount.
  s.calls = 0;
  s.raiseAt = k;
  s.raised = false;
}

long KORHostFaults::CallCount() {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.calls;
}

bool KORHostFaults::Raised() {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.raised;
}

long KORHostFaults::CallsOf(const char* operation) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.counts.find(operation);
  return it == s.counts.end() ? 0 : it->second;
}

KORString KORHostFaults::CallTraceString() {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return KORString(s.trace);
}

// Leaves the tracing switch, the meta-class delay and the meta-class counts as they are.
void KORHostFaults::Clear() {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.calls = 0;
  s.raiseAt = 0;
  s.raised = false;
  s.failures.clear();
  s.counts.clear();
  s.trace.clear();
  s.missedBaseTypes.clear();
}

KORString KORHostFaults::MissedBaseTypesString() {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return KORString(s.missedBaseTypes);
}

void KORHostFaults::NoteMissedBaseType(const char* type) {
  FaultState& s = State();
  if (!s.tracing.load()) return;
  std::lock_guard<std::mutex> lock(s.mutex);
  // A null type still adds a line, an empty one.
  s.missedBaseTypes += type ? type : "";
  s.missedBaseTypes += '\n';
}

long KORHostFaults::MetaObjectRequests(const char* className) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.metaRequests.find(className);
  return it == s.metaRequests.end() ? 0 : it->second;
}

void KORHostFaults::SetMetaObjectDelay(int milliseconds) { State().metaDelay = milliseconds; }
