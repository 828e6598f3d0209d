#include "PSInterruptCleanup.h"

#if defined(_WIN32)

// See the header: Windows keeps no cleanup.
PSInterruptCleanup::PSInterruptCleanup(const std::string&) {}
PSInterruptCleanup::~PSInterruptCleanup() = default;
void PSInterruptCleanup::Arm() noexcept {}

void PSInterruptCleanup::RemoveAll() noexcept {}

PSInterruptCleanup::Held::Held() noexcept {}
PSInterruptCleanup::Held::~Held() = default;

#else

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// A slot is free, being filled or emptied by its owner, armed, or being removed by a
// handler: a handler reads the path only after taking an armed slot for removing, and
// its owner writes the path only while it is not armed, and disarms it only once no
// handler is removing it.
enum SlotState : int { kFree, kOwned, kArmed, kRemoving };
constexpr std::size_t kPathSize = 4096;

struct Slot {
  std::atomic<int> state{kFree};
  // The process that armed it: a child forked before it runs another program has a copy
  // of the slots, and must not remove its parent's files.
  pid_t owner = 0;
  char path[kPathSize];
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");

Slot slots[PSInterruptCleanup::kSlots];

// The actions before ours, of the signals whose handler is ours (installed[i]); changed
// under the mutex only, read by the handler while the handlers are installed.
std::mutex installing;
int users = 0;
struct sigaction previous[kSignalCount];
volatile sig_atomic_t installed[kSignalCount];

// Unlinks every armed path; async-signal-safe.
void RemoveArmed() noexcept {
  for (Slot& slot : slots) {
    int armed = kArmed;
    if (!slot.state.compare_exchange_strong(armed, kRemoving, std::memory_order_acquire)) continue;
    if (slot.owner == getpid()) unlink(slot.path);
    slot.state.store(kArmed, std::memory_order_release);
  }
}

extern "C" void RemoveAndRaise(int signal) {
  const int saved = errno;
  RemoveArmed();
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == signal && installed[i]) {
      installed[i] = 0;
      sigaction(signal, &previous[i], nullptr);
    }
  // The signal is blocked while its handler runs: raised again, it is delivered, with
  // the previous action, as soon as this handler returns.
  raise(signal);
  errno = saved;
}

void Install() {
  struct sigaction ours {};
  ours.sa_handler = RemoveAndRaise;
  // The other signals wait until this one has removed the files and restored its action.
  sigemptyset(&ours.sa_mask);
  for (int signal : kSignals) sigaddset(&ours.sa_mask, signal);
  ours.sa_flags = SA_RESTART;
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction present {};
    if (sigaction(kSignals[i], nullptr, &present) != 0) continue;
    // An ignored signal stays ignored: it ends nothing, so nothing is to be removed.
    if (!(present.sa_flags & SA_SIGINFO) && present.sa_handler == SIG_IGN) continue;
    previous[i] = present;
    installed[i] = 1;
    if (sigaction(kSignals[i], &ours, nullptr) != 0) installed[i] = 0;
  }
}

void Uninstall() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (!installed[i]) continue;
    installed[i] = 0;
    // Put back what was there, unless the program has set an action of its own since.
    struct sigaction present {};
    if (sigaction(kSignals[i], nullptr, &present) == 0 && !(present.sa_flags & SA_SIGINFO) &&
        present.sa_handler == RemoveAndRaise)
      sigaction(kSignals[i], &previous[i], nullptr);
  }
}

}  // namespace

PSInterruptCleanup::PSInterruptCleanup(const std::string& path) {
  if (path.empty() || path.size() >= kPathSize || path.find('\0') != std::string::npos) return;
  for (int i = 0; i < kSlots && _slot < 0; ++i) {
    int expected = kFree;
    if (slots[i].state.compare_exchange_strong(expected, kOwned)) _slot = i;
  }
  if (_slot < 0) return;
  Slot& slot = slots[_slot];
  std::memcpy(slot.path, path.c_str(), path.size() + 1);
  const std::lock_guard<std::mutex> lock(installing);
  if (users++ == 0) Install();
}

void PSInterruptCleanup::Arm() noexcept {
  if (_slot < 0) return;
  slots[_slot].owner = getpid();
  slots[_slot].state.store(kArmed, std::memory_order_release);
}

PSInterruptCleanup::~PSInterruptCleanup() {
  if (_slot < 0) return;
  Slot& slot = slots[_slot];
  // A handler on another thread may be removing the path: it is done in a moment. (One
  // on this thread has finished before the destructor goes on.)
  for (int state = slot.state.load(std::memory_order_acquire); state != kOwned;) {
    if (state == kArmed &&
        slot.state.compare_exchange_weak(state, kOwned, std::memory_order_acq_rel))
      break;
    if (state == kRemoving) state = slot.state.load(std::memory_order_acquire);
  }
  {
    const std::lock_guard<std::mutex> lock(installing);
    if (--users == 0) Uninstall();
  }
  slot.state.store(kFree, std::memory_order_release);
}

void PSInterruptCleanup::RemoveAll() noexcept { RemoveArmed(); }

PSInterruptCleanup::Held::Held() noexcept {
  sigset_t covered;
  sigemptyset(&covered);
  for (int signal : kSignals) sigaddset(&covered, signal);
  pthread_sigmask(SIG_BLOCK, &covered, &_previous);
}

PSInterruptCleanup::Held::~Held() {
  const int saved = errno;
  pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
  errno = saved;
}

#endif
