#include "StepContainment.h"

#include <fcntl.h>
#include <poll.h>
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

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELTRANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELTRANE_SANITIZED 1
#endif

namespace {

// The child's channel to its parent.
constexpr int kChannel = 3;

// What the child sends, each as one frame: a kind byte, a length, the payload.
enum Frame : char { kProgress = 'P', kResult = 'R', kError = 'E' };

[[noreturn]] void Fail(const std::string& origin, const std::string& what) {
  throw ProductStructureError(origin + ": " + what);
}

double Positive(const char* name, double fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(value) || !(value > 0))
    throw ProductStructureError(std::string(name) + ": expected a number above 0, found \"" + text +
                                "\"");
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

// Owns the child until it has been waited for; kills it when the parent gives up.
class Child {
 public:
  explicit Child(pid_t pid) : _pid(pid) {}
  ~Child() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGKILL);
    Wait();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  void Kill() { ::kill(_pid, SIGKILL); }
  int Wait() {
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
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

// Between fork and exec the child may only make calls that are safe in a copy of a
// process whose other threads have vanished: no allocation, no lock.
[[noreturn]] void Exec(char* const* argv, int channel, int nowhere, rlim_t seconds, rlim_t bytes) {
  if (::dup2(channel, kChannel) < 0 || ::dup2(nowhere, 1) < 0) ::_exit(127);
  struct rlimit limit {};
  // SIGXCPU at the limit, SIGKILL a second later should the first be caught.
  limit.rlim_cur = seconds;
  limit.rlim_max = seconds + 1;
  ::setrlimit(RLIMIT_CPU, &limit);
  if (bytes > 0) {
    limit.rlim_cur = limit.rlim_max = bytes;
    ::setrlimit(RLIMIT_AS, &limit);
  }
  for (int signal : {SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU})
    ::signal(signal, SIG_DFL);
  ::execv(argv[0], argv);
  ::_exit(127);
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
  limits.megabytes = static_cast<std::size_t>(
      std::ceil(Positive("VELTRANE_STEP_MEMORY_LIMIT", static_cast<double>(limits.megabytes))));
  return limits;
}

ProductStructure StepContainment::Run(const std::string& origin,
                                      const std::vector<std::string>& command,
                                      const StepLimits& limits, const StepProgress& progress) {
  if (command.empty()) Fail(origin, "cannot start the STEP reader: no program");
  struct stat info {};
  const std::string cannot = "cannot start the STEP reader " + command[0] + ": ";
  if (::stat(command[0].c_str(), &info) != 0) Fail(origin, cannot + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) Fail(origin, cannot + "not a program");
  if (::access(command[0].c_str(), X_OK) != 0) Fail(origin, cannot + std::strerror(errno));
  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  const rlim_t seconds = static_cast<rlim_t>(std::ceil(limits.seconds));
  rlim_t bytes = 0;
#if !defined(VELTRANE_SANITIZED)
  bytes = static_cast<rlim_t>(limits.megabytes) << 20;
#endif
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    Fail(origin, std::string("cannot start the STEP reader: ") + std::strerror(errno));
  Descriptor incoming(fds[0]), outgoing(fds[1]);
  Descriptor nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (nowhere.Get() < 0)
    Fail(origin, std::string("cannot start the STEP reader: ") + std::strerror(errno));

  const pid_t pid = ::fork();
  if (pid < 0) Fail(origin, std::string("cannot start the STEP reader: ") + std::strerror(errno));
  if (pid == 0) Exec(argv.data(), outgoing.Get(), nowhere.Get(), seconds, bytes);
  Child child(pid);
  outgoing.Close();
  nowhere.Close();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<long long>(limits.seconds * 1000));
  std::string buffer, result, error;
  bool gotResult = false, gotError = false, timedOut = false;
  char chunk[1 << 16];
  for (;;) {
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    struct pollfd wait {};
    wait.fd = incoming.Get();
    wait.events = POLLIN;
    const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;
    const ssize_t got = ::read(incoming.Get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(got));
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
      if (kind == kProgress && payload.size() >= sizeof(double)) {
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
  const int status = child.Wait();

  const std::string timeLimit =
      Seconds(limits.seconds) + " s (VELTRANE_STEP_TIME_LIMIT sets the limit)";
  if (timedOut) Fail(origin, "the STEP reader did not finish within " + timeLimit);
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    if (signal == SIGXCPU)
      Fail(origin, "the STEP reader used more processor time than " + timeLimit);
    if (signal == SIGKILL)
      Fail(origin, "the STEP reader was killed (" + SignalName(signal) +
                       ") reading the file: at its limit of " + timeLimit +
                       ", or by the system for want of memory");
    Fail(origin, "the STEP reader crashed (" + SignalName(signal) + ") reading the file");
  }
  if (gotError) throw ProductStructureError(error);
  if (gotResult && WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return StepStructureCodec::Decode(result, origin);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && buffer.empty())
    Fail(origin, "cannot start the STEP reader " + command[0]);
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    Fail(origin, "the STEP reader stopped with exit code " + std::to_string(WEXITSTATUS(status)));
  Fail(origin, "the STEP reader's answer is cut short");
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
  try {
    const StepProgress progress = [](double fraction, const std::string& stage) {
      Send(kProgress,
           std::string(reinterpret_cast<const char*>(&fraction), sizeof fraction) + stage);
    };
    const ProductStructure structure = job(progress);
    Send(kResult, StepStructureCodec::Encode(structure));
  } catch (const ProductStructureError& e) {
    Send(kError, e.what());
  } catch (const std::bad_alloc&) {
    struct rlimit limit {};
    std::string size;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      size = " (limit " + std::to_string(limit.rlim_cur >> 20) + " MB)";
    Send(kError, origin + ": the STEP reader ran out of memory" + size +
                     "; VELTRANE_STEP_MEMORY_LIMIT sets the limit");
  } catch (const std::exception& e) {
    Send(kError, origin + ": the STEP reader failed: " + e.what());
  } catch (...) {
    code = 3;
  }
  ::_exit(code);
}
