#include "StepContainment.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "StepStructureCodec.h"

namespace {

// The child's channel to its parent.
constexpr int kChannel = 3;

// What the child sends, each as one frame: a kind byte, a length, the payload. The first
// frame tells that the program runs (its libraries are loaded).
enum Frame : char { kStarted = 'S', kProgress = 'P', kResult = 'R', kError = 'E' };

// Limits beyond these are no limits: a deadline further away would overflow the clock,
// and a larger address space is more than any machine has.
constexpr double kLongestSeconds = 1e9;
constexpr std::size_t kLargestMegabytes = std::size_t(1) << 40;

// How much of the reader's error output is kept, to tell why it could not start.
constexpr std::size_t kKeptErrorOutput = 4096;

double Positive(const char* name, double fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(value) || !(value > 0))
    throw ProductStructureError::At(
        name, std::string("expected a number above 0, found \"") + text + "\"");
  return value;
}

// Writes all of a buffer; false when the reader of the pipe is gone.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool Send(Frame kind, const std::string& payload) {
  std::string frame(1, static_cast<char>(kind));
  const std::uint64_t size = payload.size();
  frame.append(reinterpret_cast<const char*>(&size), sizeof size);
  return WriteAll(kChannel, frame.data(), frame.size()) &&
         WriteAll(kChannel, payload.data(), payload.size());
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

std::string SignalName(int signal) {
  const char* name = ::strsignal(signal);
  return "signal " + std::to_string(signal) + (name ? std::string(", ") + name : std::string());
}

// megabytes: the limit, 0 for none.
std::string OutOfMemory(std::size_t megabytes, const char* note = "") {
  return "the STEP reader ran out of memory" +
         (megabytes > 0 ? " (limit " + std::to_string(megabytes) + " MB" + note + ")"
                        : std::string()) +
         "; VELTRANE_STEP_MEMORY_LIMIT sets the limit";
}

// The first line of what a program wrote on its error output, without the program's
// name that the system's loader puts first, and without control characters.
std::string FirstLine(const std::string& text, const std::string& program) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.compare(0, program.size() + 2, program + ": ") == 0) line.erase(0, program.size() + 2);
  for (char& c : line)
    if (PSIsControl(c)) c = '?';
  return line;
}

// Owns the child until it has been waited for; kills it when the parent gives up.
class Child {
 public:
  explicit Child(pid_t pid) : _pid(pid) {}
  ~Child() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    struct rusage usage {};
    Wait(usage);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Kill() { ::kill(_pid, SIGKILL); }
  // The child's status, and in usage what it used (its peak resident memory).
  int Wait(struct rusage& usage) {
    int status = 0;
    while (::wait4(_pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    _pid = -1;
    return status;
  }

 private:
  pid_t _pid;
};

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _fd; }
  void Reset(int fd) {
    Close();
    _fd = fd;
  }
  void Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }

 private:
  int _fd = -1;
};

// Both ends of a pipe that is closed on exec.
struct Pipe {
  Descriptor read, write;
  bool Open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read.Reset(fds[0]);
    write.Reset(fds[1]);
    return true;
  }
};

struct ChildSetup {
  char* const* argv;
  int channel, output, errors, execStatus;
  pid_t parent;
  rlim_t seconds, bytes;  // RLIM_INFINITY, 0: none
};

// Between fork and exec the child may only make calls that are safe in a copy of a
// process whose other threads have vanished: no allocation, no lock.
[[noreturn]] void Exec(const ChildSetup& setup) {
  // The reader dies with the caller: a killed veltrane leaves no reader behind. A parent
  // that died before this line left the child to another parent already.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != setup.parent) ::_exit(127);
  // Out of the way of the numbers they go to, then onto them (dup2 keeps those across
  // exec).
  const int channel = ::fcntl(setup.channel, F_DUPFD_CLOEXEC, 10);
  const int output = ::fcntl(setup.output, F_DUPFD_CLOEXEC, 10);
  const int errors = ::fcntl(setup.errors, F_DUPFD_CLOEXEC, 10);
  if (channel < 0 || output < 0 || errors < 0) ::_exit(127);
  if (::dup2(channel, kChannel) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) ::_exit(127);
  struct rlimit limit {};
  if (setup.seconds != RLIM_INFINITY) {
    // SIGXCPU at the limit, SIGKILL a second later should the first be caught.
    limit.rlim_cur = setup.seconds;
    limit.rlim_max = setup.seconds + 1;
    ::setrlimit(RLIMIT_CPU, &limit);
  }
  if (setup.bytes > 0) {
    limit.rlim_cur = limit.rlim_max = setup.bytes;
    ::setrlimit(RLIMIT_AS, &limit);
  }
  for (int signal : {SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU})
    ::signal(signal, SIG_DFL);
  ::execv(setup.argv[0], setup.argv);
  const int error = errno;
  static_cast<void>(
      WriteAll(setup.execStatus, reinterpret_cast<const char*>(&error), sizeof error));
  ::_exit(127);
}

// Whether a process that used at most peak bytes of resident memory was near its limit of
// address space: its libraries take some 70 MB of address space of which a few are
// resident, and a failed allocation is refused before it counts.
bool NearLimit(const struct rusage& usage, rlim_t bytes) {
  const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  const double limit = static_cast<double>(bytes);
  return peak + std::max(128.0 * 1048576.0, limit / 8) >= limit;
}

}  // namespace

StepLimits StepLimits::FromEnvironment() {
  StepLimits limits;
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    const double megabytes = static_cast<double>(pages) * static_cast<double>(pageSize) / 1048576.0;
    limits.megabytes = std::max<std::size_t>(1024, static_cast<std::size_t>(megabytes * 0.75));
  }
  limits.seconds = Positive("VELTRANE_STEP_TIME_LIMIT", limits.seconds);
  const double megabytes =
      std::ceil(Positive("VELTRANE_STEP_MEMORY_LIMIT", static_cast<double>(limits.megabytes)));
  limits.megabytes = megabytes >= static_cast<double>(kLargestMegabytes)
                         ? kLargestMegabytes
                         : static_cast<std::size_t>(megabytes);
  return limits;
}

ProductStructure StepContainment::Run(const std::string& origin,
                                      const std::vector<std::string>& command,
                                      const StepLimits& limits, const StepProgress& progress) {
  if (command.empty())
    throw ProductStructureError::At(origin, "cannot start the STEP reader: no program");
  struct stat info {};
  const std::string cannot = "cannot start the STEP reader " + command[0] + ": ";
  if (::stat(command[0].c_str(), &info) != 0)
    throw ProductStructureError::At(origin, cannot + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw ProductStructureError::At(origin, cannot + "not a program");
  if (::access(command[0].c_str(), X_OK) != 0)
    throw ProductStructureError::At(origin, cannot + std::strerror(errno));
  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  const bool timed = limits.seconds <= kLongestSeconds;
  ChildSetup setup{};
  setup.argv = argv.data();
  setup.parent = ::getpid();
  setup.seconds = timed ? static_cast<rlim_t>(std::ceil(limits.seconds)) : RLIM_INFINITY;
#if !defined(VELTRANE_SANITIZED)
  if (limits.megabytes < kLargestMegabytes)
    setup.bytes = static_cast<rlim_t>(limits.megabytes) << 20;
#endif
  Pipe channel, errors, execStatus;
  if (!channel.Open() || !errors.Open() || !execStatus.Open())
    throw ProductStructureError::At(
        origin, std::string("cannot start the STEP reader: ") + std::strerror(errno));
  Descriptor nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (nowhere.Get() < 0)
    throw ProductStructureError::At(
        origin, std::string("cannot start the STEP reader: ") + std::strerror(errno));
  setup.channel = channel.write.Get();
  setup.output = nowhere.Get();
  setup.execStatus = execStatus.write.Get();
  // The reader's error output (the system loader's complaints, the C library's report of
  // a corrupted heap) is taken in and told, if at all, in the one line of the error. Builds
  // with a sanitizer pass it on as well, so that the sanitizer's report is seen.
  setup.errors = errors.write.Get();
#if defined(VELTRANE_SANITIZED)
  constexpr bool passOn = true;
#else
  constexpr bool passOn = false;
#endif

  const pid_t pid = ::fork();
  if (pid < 0)
    throw ProductStructureError::At(
        origin, std::string("cannot start the STEP reader: ") + std::strerror(errno));
  if (pid == 0) Exec(setup);
  Child child(pid);
  channel.write.Close();
  errors.write.Close();
  execStatus.write.Close();
  nowhere.Close();

  // The status pipe closes at a successful exec, or carries the error of exec.
  int execError = 0;
  ssize_t got = 0;
  do {
    got = ::read(execStatus.read.Get(), &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof execError))
    throw ProductStructureError::At(origin, cannot + std::strerror(execError));

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      timed ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(limits.seconds))
            : Clock::time_point::max();
  std::string buffer, result, error, errorOutput;
  bool started = false, gotResult = false, gotError = false, timedOut = false;
  bool channelOpen = true, errorsOpen = true;
  char chunk[1 << 16];
  // Until the child has closed both: its error output may come last.
  while (channelOpen || errorsOpen) {
    int wait = -1;
    if (timed) {
      const long long left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        timedOut = true;
        break;
      }
      wait = static_cast<int>(std::min<long long>(left, 1 << 30));
    }
    struct pollfd fds[2]{};
    fds[0].fd = channelOpen ? channel.read.Get() : -1;
    fds[0].events = POLLIN;
    fds[1].fd = errorsOpen ? errors.read.Get() : -1;
    fds[1].events = POLLIN;
    const int ready = ::poll(fds, 2, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    if (fds[1].revents != 0) {
      const ssize_t read = ::read(errors.read.Get(), chunk, sizeof chunk);
      if (read > 0) {
        if (passOn) static_cast<void>(WriteAll(2, chunk, static_cast<std::size_t>(read)));
        const std::size_t room = kKeptErrorOutput - std::min(kKeptErrorOutput, errorOutput.size());
        errorOutput.append(chunk, std::min(room, static_cast<std::size_t>(read)));
      } else if (read == 0 || errno != EINTR) {
        errorsOpen = false;
      }
    }
    if (fds[0].revents == 0) continue;
    const ssize_t read = ::read(channel.read.Get(), chunk, sizeof chunk);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) {
      channelOpen = false;
      continue;
    }
    buffer.append(chunk, static_cast<std::size_t>(read));
    // Take every whole frame.
    std::size_t at = 0;
    for (;;) {
      const std::size_t header = 1 + sizeof(std::uint64_t);
      if (buffer.size() - at < header) break;
      std::uint64_t size = 0;
      std::memcpy(&size, buffer.data() + at + 1, sizeof size);
      if (buffer.size() - at - header < size) break;
      const char kind = buffer[at];
      std::string payload = buffer.substr(at + header, static_cast<std::size_t>(size));
      at += header + static_cast<std::size_t>(size);
      if (kind == kStarted) {
        started = true;
      } else if (kind == kProgress && payload.size() >= sizeof(double)) {
        double fraction = 0;
        std::memcpy(&fraction, payload.data(), sizeof fraction);
        if (progress) progress(fraction, payload.substr(sizeof fraction));
      } else if (kind == kResult) {
        result = std::move(payload);
        gotResult = true;
      } else if (kind == kError) {
        error = std::move(payload);
        gotError = true;
      }
    }
    buffer.erase(0, at);
  }
  if (timedOut) child.Kill();
  struct rusage usage {};
  const int status = child.Wait(usage);

  const std::string timeLimit =
      Seconds(limits.seconds) + " s (VELTRANE_STEP_TIME_LIMIT sets the limit)";
  if (timedOut)
    throw ProductStructureError::At(origin, "the STEP reader did not finish within " + timeLimit);
  // The child's own answer: it tells memory exhausted from other errors itself.
  if (gotError) throw ProductStructureError(error);
  if (gotResult && WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return StepStructureCodec::Decode(result, origin);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
    throw ProductStructureError::At(origin,
                                    "the STEP reader used more processor time than " + timeLimit);
  // Any other end without an answer near the limit of memory is memory exhausted, however
  // it shows: the system's loader that cannot map a library, a crash in code that did not
  // expect an allocation to fail, a heap left corrupted, an exit on an error of its own.
  if (setup.bytes > 0 && NearLimit(usage, setup.bytes))
    throw ProductStructureError::At(
        origin, OutOfMemory(limits.megabytes, started ? "" : ", too little for it to start"));
  if (!started && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    const std::string why = FirstLine(errorOutput, command[0]);
    throw ProductStructureError::At(
        origin, "cannot start the STEP reader " + command[0] + (why.empty() ? "" : ": " + why));
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGKILL)
      throw ProductStructureError::At(origin, "the STEP reader was killed (" + SignalName(signal) +
                                                  ") reading the file: at its limit of " +
                                                  timeLimit +
                                                  ", or by the system for want of memory");
    throw ProductStructureError::At(
        origin, "the STEP reader crashed (" + SignalName(signal) + ") reading the file");
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    throw ProductStructureError::At(
        origin, "the STEP reader stopped with exit code " + std::to_string(WEXITSTATUS(status)));
  throw ProductStructureError::At(origin, "the STEP reader's answer is cut short");
}

bool StepContainment::MemoryNearlyExhausted() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  // Read without allocating: memory may be all gone.
  char status[4096];
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t size = 0;
  ssize_t got = 0;
  while (size < sizeof status - 1 &&
         (got = ::read(fd, status + size, sizeof status - 1 - size)) > 0)
    size += static_cast<std::size_t>(got);
  ::close(fd);
  status[size] = '\0';
  const char* peak = std::strstr(status, "VmPeak:");
  if (!peak) return false;
  const double kilobytes = std::strtod(peak + 7, nullptr);
  // An allocation refused at the limit leaves the peak a little below it.
  return kilobytes * 1024.0 + 32.0 * 1048576.0 >= static_cast<double>(limit.rlim_cur);
}

void StepContainment::Serve(const std::string& origin, const Job& job) {
  struct stat info {};
  if (::fstat(kChannel, &info) != 0 || !S_ISFIFO(info.st_mode)) {
    std::fprintf(stderr, "this program reads a STEP file for veltrane, which runs it\n");
    ::_exit(2);
  }
  // A fault ends the reader by its signal, which the caller names, even in builds whose
  // runtime would turn it into a report and an exit code.
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(signal, SIG_DFL);
  int code = 0;
  const auto outOfMemory = [&origin] {
    struct rlimit limit {};
    const bool limited = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    Send(kError,
         origin + ": " + OutOfMemory(limited ? static_cast<std::size_t>(limit.rlim_cur >> 20) : 0));
  };
  try {
    Send(kStarted, std::string());
    const StepProgress progress = [](double fraction, const std::string& stage) {
      Send(kProgress,
           std::string(reinterpret_cast<const char*>(&fraction), sizeof fraction) + stage);
    };
    const ProductStructure structure = job(progress);
    Send(kResult, StepStructureCodec::Encode(structure));
  } catch (const ProductStructureError& e) {
    Send(kError, e.what());
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::exception& e) {
    if (MemoryNearlyExhausted())
      outOfMemory();
    else
      Send(kError, origin + ": the STEP reader failed: " + e.what());
  } catch (...) {
    code = 3;
  }
  ::_exit(code);
}
