/*
 * Keeps the fault plans and the call record in one process-wide state. While tracing is on, Enter
 * records each call and then throws, returns a planned code or returns S_OK; the other functions
 * set the plans or read the record. A mutex guards the plain fields, while the tracing switch and
 * the delay are atomics read without it.
 */
#include "KORHostFaults.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "KORHostError.h"
#include "KORHostFaultsInternal.h"

namespace {

struct FaultState {
  std::mutex mutex;
  std::atomic<bool> tracing{false};  // counting and tracing switched on by a test
  long calls = 0;
  long raiseAt = 0;
  bool raised = false;
  std::map<std::string, HRESULT> failures;
  std::map<std::string, long> counts;
  std::string trace;
  std::map<std::string, long> metaRequests;
  std::atomic<int> metaDelay{0};
};

FaultState& State() {
  // Never destroyed, so host calls made during static destruction still find a valid state.
  static FaultState* const state = new FaultState;
  return *state;
}

}  // namespace

HRESULT KORHostFaults::Enter(const char* operation) {
  FaultState& s = State();
  // Relaxed order is enough because the flag only decides whether to go on; the data behind it is
  // read under the mutex.
  if (!s.tracing.load(std::memory_order_relaxed)) return S_OK;
  std::lock_guard<std::mutex> lock(s.mutex);
  // Recording comes before the planned outcomes, so a call that fails or throws is counted and
  // traced too.
  ++s.calls;
  ++s.counts[operation];
  s.trace += operation;
  s.trace += '\n';
  // Equality makes the plan fire once: after RaiseAtCall(3) the third call throws and the fourth
  // goes on. A raise takes precedence over a code planned for the same operation.
  if (s.raiseAt != 0 && s.calls == s.raiseAt) {
    s.raised = true;
    throw KORHostError(std::string("host error raised at call ") + std::to_string(s.calls) + " (" +
                       operation + ")");
  }
  auto it = s.failures.find(operation);
  return it == s.failures.end() ? S_OK : it->second;
}

void KORHostFaults::SetTracing(bool on) { State().tracing = on; }

void KORHostFaults::FailOperation(const char* operation, HRESULT code) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.failures[operation] = code;
}

void KORHostFaults::RaiseAtCall(long k) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Restarting the count makes k relative to this moment. The per-operation counts and the trace
  // go on, so CallCount can be lower than their totals.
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

std::string KORHostFaults::CallTrace() {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.trace;
}

void KORHostFaults::Clear() {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.calls = 0;
  s.raiseAt = 0;
  s.raised = false;
  s.failures.clear();
  s.counts.clear();
  s.trace.clear();
}

long KORHostFaults::MetaObjectRequests(const char* className) {
  FaultState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.metaRequests.find(className);
  return it == s.metaRequests.end() ? 0 : it->second;
}

void KORHostFaults::SetMetaObjectDelay(int milliseconds) { State().metaDelay = milliseconds; }

void KORHostFaults::Internal::MetaObjectRequested(const char* className) {
  FaultState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.metaRequests[className];
  }
  // Sleeps after the lock is released, so concurrent requests wait side by side and other host
  // calls are not held up. Requests are counted whether or not tracing is on.
  if (int delay = s.metaDelay.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}
