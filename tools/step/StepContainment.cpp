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
#include <utility>

#include "PSText.h"
#include "StepMeshCodec.h"
#include "StepStructureCodec.h"

namespace {

// The child's channel to its parent.
constexpr int kChannel = 3;

// What the child sends, each as one frame: a kind byte, a length, the payload. The first
// frame tells that the program runs (its libraries are loaded). A mesher sends a mesh
// frame for each representation, then a result that counts them.
enum Frame : char { kStarted = 'S', kProgress = 'P', kMesh = 'M', kResult = 'R', kError = 'E' };

// How much of the reader's error output is kept, to tell why it could not start.
constexpr std::size_t kKeptErrorOutput = 4096;

// Whether text is a plain decimal number: digits with at most one point among or after
// them, and an exponent (1e3); no sign, blank, hexadecimal, infinity or nan, all of which
// strtod would also take.
bool Decimal(const std::string& text) {
  std::size_t at = 0, digits = 0;
  const auto run = [&] {
    std::size_t n = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) ++n;
    return n;
  };
  digits += run();
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += run();
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (run() == 0) return false;
  }
  return at == text.size();
}

double Positive(const char* name, double fallback) {
  const char* given = std::getenv(name);
  if (!given || !*given) return fallback;
  const std::string text = given;
  errno = 0;
  const double value = Decimal(text) ? std::strtod(text.c_str(), nullptr) : 0;
  if (errno != 0 || !std::isfinite(value) || !(value > 0))
    throw ProductStructureError::At(name,
                                    "expected a number above 0, found " + PSText::Quoted(text));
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

// The first line of what a program wrote on its error output, without the program's
// name that the system's loader puts first, and without control characters.
std::string FirstLine(const std::string& text, const std::string& program) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.compare(0, program.size() + 2, program + ": ") == 0) line.erase(0, program.size() + 2);
  for (char& c : line)
    if (PSIsControl(c)) c = '?';
  return line;
}

// Owns the child, the leader of a process group of its own, until it has been waited for;
// kills the whole group when the parent gives up, so that no process that the reader
// started outlives it holding its pipes.
class Child {
 public:
  explicit Child(pid_t pid) : _pid(pid) {}
  ~Child() {
    if (_pid <= 0) return;
    KillGroup();
    struct rusage usage {};
    Wait(usage);
  }
  Child(Child&& other) noexcept : _pid(std::exchange(other._pid, -1)) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Id() const { return _pid; }
  // Only before Wait: until then the number is the child's, even once it has ended, so
  // that the group it names is the reader's and no other.
  void KillGroup() const { ::kill(-_pid, SIGKILL); }
  // Whether the child has ended, leaving it to be waited for.
  bool Ended() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == _pid;
  }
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

bool HasTimeLimit(const StepLimits& limits) {
  return limits.seconds <= StepLimits::kLongestSeconds;
}

// The limits as the child sets them on itself.
struct ChildLimits {
  rlim_t seconds, bytes;  // RLIM_INFINITY, 0: none

  static ChildLimits Of(const StepLimits& limits) {
    ChildLimits child{RLIM_INFINITY, 0};
    if (HasTimeLimit(limits)) child.seconds = static_cast<rlim_t>(std::ceil(limits.seconds));
#if !defined(VELTRANE_SANITIZED)
    if (limits.megabytes < StepLimits::kLargestMegabytes)
      child.bytes = static_cast<rlim_t>(limits.megabytes) << 20;
#endif
    return child;
  }
};

struct ChildSetup {
  char* const* argv;
  int channel, output, errors, execStatus;
  pid_t parent;
  ChildLimits limits;
};

// Between fork and exec the child may only make calls that are safe in a copy of a
// process whose other threads have vanished: no allocation, no lock.
[[noreturn]] void Exec(const ChildSetup& setup) {
  // A process group of its own, which the caller kills whole (the parent sets it too,
  // whichever of the two comes first).
  ::setpgid(0, 0);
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
  if (setup.limits.seconds != RLIM_INFINITY) {
    // SIGXCPU at the limit, SIGKILL a second later should the first be caught.
    limit.rlim_cur = setup.limits.seconds;
    limit.rlim_max = setup.limits.seconds + 1;
    ::setrlimit(RLIMIT_CPU, &limit);
  }
  if (setup.limits.bytes > 0) {
    limit.rlim_cur = limit.rlim_max = setup.limits.bytes;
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

// Refuses a program that is not there, is no regular file or may not be run, before
// anything is started.
void CheckProgram(const std::string& origin, const std::vector<std::string>& command) {
  if (command.empty())
    throw ProductStructureError::At(origin, "cannot start the STEP reader: no program");
  struct stat info {};
  const std::string cannot = "cannot start the STEP reader " + command[0] + ": ";
  if (::stat(command[0].c_str(), &info) != 0)
    throw ProductStructureError::At(origin, cannot + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw ProductStructureError::At(origin, cannot + "not a program");
  if (::access(command[0].c_str(), X_OK) != 0)
    throw ProductStructureError::At(origin, cannot + std::strerror(errno));
}

[[noreturn]] void CannotStart(const std::string& origin) {
  throw ProductStructureError::At(
      origin, std::string("cannot start the STEP reader: ") + std::strerror(errno));
}

// Starts command with its channel and its error output on the write ends of the two
// pipes, its output sent nowhere, under limits; returns once the program runs (exec
// succeeded), the parent's copies of the write ends closed.
Child Spawn(const std::string& origin, const std::vector<std::string>& command,
            const ChildLimits& limits, Pipe& channel, Pipe& errors) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  Pipe execStatus;
  if (!channel.Open() || !errors.Open() || !execStatus.Open()) CannotStart(origin);
  Descriptor nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (nowhere.Get() < 0) CannotStart(origin);
  ChildSetup setup{};
  setup.argv = argv.data();
  setup.channel = channel.write.Get();
  setup.output = nowhere.Get();
  // The reader's error output (the system loader's complaints, the C library's report of
  // a corrupted heap) is taken in and told, if at all, in the one line of the error.
  setup.errors = errors.write.Get();
  setup.execStatus = execStatus.write.Get();
  setup.parent = ::getpid();
  setup.limits = limits;
  const pid_t pid = ::fork();
  if (pid < 0) CannotStart(origin);
  if (pid == 0) Exec(setup);
  ::setpgid(pid, pid);
  Child child(pid);
  channel.write.Close();
  errors.write.Close();
  execStatus.write.Close();

  // The status pipe closes at a successful exec, or carries the error of exec.
  int execError = 0;
  ssize_t got = 0;
  do {
    got = ::read(execStatus.read.Get(), &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof execError))
    throw ProductStructureError::At(
        origin, "cannot start the STEP reader " + command[0] + ": " + std::strerror(execError));
  return child;
}

// What the reader sent and wrote until it closed both pipes, or until its time was up.
struct Collected {
  bool started = false, timedOut = false;
  bool gotResult = false, gotError = false;
  std::uint64_t meshes = 0, meshBytes = 0;  // the mesh frames taken, and their bytes
  std::string result, error;
  std::string errorOutput;  // its first kKeptErrorOutput bytes
  std::string garbled;      // why the channel's bytes are no frames, when they are not
};

// The most bytes of a progress frame: a fraction and the name of a stage.
constexpr std::uint64_t kLargestProgress = 4096;

// Cuts the bytes of the channel into frames as they arrive, and takes each whole one:
// progress goes on to the caller at once, and so does each mesh, decoded; the rest is kept.
// A frame's length is checked as soon as its header is in: one longer than its kind may
// be (a document or an error larger than the file could make, meshes beyond what the
// reader could hold) ends the reading at once, rather than the caller taking in whatever
// comes until that many bytes have.
class FrameReader {
 public:
  FrameReader(Collected& collected, const std::string& origin, const StepProgress& progress,
              const StepLimits& limits, const StepContainment::MeshSink* meshes)
      : _collected(collected),
        _origin(origin),
        _progress(progress),
        _limits(limits),
        _meshes(meshes) {}

  // False once the bytes are no frames.
  bool Take(const char* data, std::size_t size) {
    _buffer.append(data, size);
    std::size_t at = 0;
    bool sound = true;
    for (;;) {
      const std::size_t header = 1 + sizeof(std::uint64_t);
      if (_buffer.size() - at < header) break;
      std::uint64_t length = 0;
      std::memcpy(&length, _buffer.data() + at + 1, sizeof length);
      const char kind = _buffer[at];
      if (!Fits(kind, length)) return false;
      if (_buffer.size() - at - header < length) break;
      std::string payload = _buffer.substr(at + header, static_cast<std::size_t>(length));
      at += header + static_cast<std::size_t>(length);
      if (!Keep(kind, std::move(payload))) {
        sound = false;
        break;
      }
    }
    _buffer.erase(0, at);
    return sound;
  }

 private:
  bool Fits(char kind, std::uint64_t length) {
    std::uint64_t most = 0;
    switch (kind) {
      case kStarted:
        most = 0;
        break;
      case kProgress:
        most = kLargestProgress;
        break;
      case kMesh:
        if (!_meshes) {
          _collected.garbled = "a mesh, where a document was asked for";
          return false;
        }
        most = _limits.MeshBound() - std::min(_limits.MeshBound(), _collected.meshBytes);
        break;
      case kResult:
      case kError:
        most = _limits.answerBytes;
        break;
      default:
        _collected.garbled = "a frame of an unknown kind";
        return false;
    }
    if (length <= most) return true;
    _collected.garbled =
        "a frame of " + std::to_string(length) + " bytes, where at most " + std::to_string(most) +
        (kind == kMesh ? " more can come within the reader's memory" : " can come from this file");
    return false;
  }

  // False when a mesh does not decode.
  bool Keep(char kind, std::string payload) {
    if (kind == kStarted) {
      _collected.started = true;
    } else if (kind == kProgress && payload.size() >= sizeof(double)) {
      double fraction = 0;
      std::memcpy(&fraction, payload.data(), sizeof fraction);
      if (_progress) _progress(fraction, payload.substr(sizeof fraction));
    } else if (kind == kMesh) {
      _collected.meshBytes += payload.size();
      StepMesh mesh;
      try {
        mesh = StepMeshCodec::Decode(payload, _origin);
      } catch (const ProductStructureError&) {
        _collected.garbled =
            "a mesh that does not decode (an index past its vertices, a "
            "position that is no finite number, or a count beyond its bytes)";
        return false;
      }
      ++_collected.meshes;
      (*_meshes)(std::move(mesh));
    } else if (kind == kResult) {
      _collected.result = std::move(payload);
      _collected.gotResult = true;
    } else if (kind == kError) {
      _collected.error = std::move(payload);
      _collected.gotError = true;
    }
    return true;
  }

  Collected& _collected;
  const std::string& _origin;
  const StepProgress& _progress;
  const StepLimits& _limits;
  const StepContainment::MeshSink* _meshes;
  std::string _buffer;
};

// The time that poll may wait until a deadline, in milliseconds: -1 without one.
class Deadline {
 public:
  explicit Deadline(const StepLimits& limits)
      : _timed(HasTimeLimit(limits)),
        _at(_timed ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(limits.seconds))
                   : Clock::time_point::max()) {}

  // False once the deadline has passed.
  bool Wait(int& milliseconds) const {
    milliseconds = -1;
    if (!_timed) return true;
    const long long left =
        std::chrono::duration_cast<std::chrono::milliseconds>(_at - Clock::now()).count();
    milliseconds = static_cast<int>(std::min<long long>(left, 1 << 30));
    return left > 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool _timed;
  Clock::time_point _at;
};

// Reads what is ready on the reader's error output, keeping its first kKeptErrorOutput
// bytes; in builds with a sanitizer it is passed on as well, so that the sanitizer's
// report is seen. False once the reader has closed it.
bool ReadErrorOutput(const Descriptor& errors, std::string& kept) {
#if defined(VELTRANE_SANITIZED)
  constexpr bool passOn = true;
#else
  constexpr bool passOn = false;
#endif
  char chunk[1 << 16];
  const ssize_t read = ::read(errors.Get(), chunk, sizeof chunk);
  if (read < 0) return errno == EINTR;
  if (read == 0) return false;
  if (passOn) static_cast<void>(WriteAll(2, chunk, static_cast<std::size_t>(read)));
  const std::size_t room = kKeptErrorOutput - std::min(kKeptErrorOutput, kept.size());
  kept.append(chunk, std::min(room, static_cast<std::size_t>(read)));
  return true;
}

// Reads what is ready on the channel into frames; false once the reader has closed it or
// sent what is no frame.
bool ReadChannel(const Descriptor& channel, FrameReader& frames) {
  char chunk[1 << 16];
  const ssize_t read = ::read(channel.Get(), chunk, sizeof chunk);
  if (read < 0) return errno == EINTR;
  if (read == 0) return false;
  return frames.Take(chunk, static_cast<std::size_t>(read));
}

// How often the reader is looked at to see whether it has ended, in milliseconds.
constexpr int kEndCheck = 50;
// How long its pipes may stay open once it has ended and its group is killed (a process
// that left the group may hold them), in milliseconds: what it sent is in them already.
constexpr int kDrain = 2000;

// Reads the reader's channel and its error output until it has ended and closed both
// (its error output may come last), its time is up, or it sent what is no frame. Once the
// reader has ended, whatever it started is killed, so that a process that inherited its
// pipes cannot keep the caller waiting; what is left in them is read.
Collected Collect(const std::string& origin, const Child& child, const Descriptor& channel,
                  const Descriptor& errors, const StepLimits& limits, const StepProgress& progress,
                  const StepContainment::MeshSink* meshes) {
  Collected collected;
  FrameReader frames(collected, origin, progress, limits, meshes);
  const Deadline deadline(limits);
  bool channelOpen = true, errorsOpen = true, ended = false;
  std::chrono::steady_clock::time_point drained{};
  while (channelOpen || errorsOpen || !ended) {
    int wait = -1;
    if (!deadline.Wait(wait)) {
      collected.timedOut = true;
      break;
    }
    if (!ended && child.Ended()) {
      ended = true;
      child.KillGroup();
      drained = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrain);
    }
    if (ended && !channelOpen && !errorsOpen) break;
    if (ended) {
      const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 drained - std::chrono::steady_clock::now())
                                 .count();
      if (left <= 0) break;
      wait = wait < 0 ? static_cast<int>(left) : std::min(wait, static_cast<int>(left));
    } else {
      wait = wait < 0 ? kEndCheck : std::min(wait, kEndCheck);
    }
    struct pollfd fds[2]{};
    fds[0] = {channelOpen ? channel.Get() : -1, POLLIN, 0};
    fds[1] = {errorsOpen ? errors.Get() : -1, POLLIN, 0};
    const int ready = ::poll(fds, 2, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (fds[1].revents != 0) errorsOpen = ReadErrorOutput(errors, collected.errorOutput);
    if (fds[0].revents != 0) channelOpen = ReadChannel(channel, frames);
    if (!collected.garbled.empty()) break;
  }
  return collected;
}

// How the reader ended: its status as wait4 gives it, and what it used.
struct Ending {
  int status = 0;
  struct rusage usage {};
};

// Whether a signal is one that a fault of the program's own raises.
bool Crash(int signal) {
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP})
    if (signal == fault) return true;
  return false;
}

double CpuSeconds(const struct timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// A reader that ended without an answer, told by the way it ended.
[[noreturn]] void FailWithoutAnswer(const std::string& origin, const std::string& program,
                                    const StepLimits& limits, const ChildLimits& child,
                                    const Collected& collected, const Ending& ending,
                                    const std::string& timeLimit) {
  const int status = ending.status;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
    throw ProductStructureError::At(origin,
                                    "the STEP reader used more processor time than " + timeLimit);
  // Any other end without an answer near the limit of memory is memory exhausted, however
  // it shows: the system's loader that cannot map a library, a crash in code that did not
  // expect an allocation to fail, a heap left corrupted, an exit on an error of its own.
  if (child.bytes > 0 && NearLimit(ending.usage, child.bytes))
    throw ProductStructureError::At(
        origin, StepLimits::OutOfMemory(limits.megabytes,
                                        collected.started ? "" : ", too little for it to start"));
  if (!collected.started && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    const std::string why = FirstLine(collected.errorOutput, program);
    throw ProductStructureError::At(
        origin, "cannot start the STEP reader " + program + (why.empty() ? "" : ": " + why));
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // The system ends a process at its hard limit of processor time, a second past the
    // soft one, by SIGKILL.
    const double used = CpuSeconds(ending.usage.ru_utime) + CpuSeconds(ending.usage.ru_stime);
    if (signal == SIGKILL && child.seconds != RLIM_INFINITY &&
        used >= static_cast<double>(child.seconds))
      throw ProductStructureError::At(origin,
                                      "the STEP reader used more processor time than " + timeLimit);
    if (Crash(signal))
      throw ProductStructureError::At(
          origin, "the STEP reader crashed (" + SignalName(signal) + ") reading the file");
    throw ProductStructureError::At(
        origin,
        "the STEP reader was killed from outside (" + SignalName(signal) + ") reading the file" +
            (signal == SIGKILL ? ": by another process, or by the system for want of memory" : ""));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    throw ProductStructureError::At(
        origin, "the STEP reader stopped with exit code " + std::to_string(WEXITSTATUS(status)));
  throw ProductStructureError::At(origin, "the STEP reader's answer is cut short");
}

// The answer that the reader handed back, or the error that tells why there is none.
std::string Verdict(const std::string& origin, const std::string& program, const StepLimits& limits,
                    const ChildLimits& child, const Collected& collected, const Ending& ending) {
  const std::string timeLimit = limits.TimeLimit();
  if (collected.timedOut)
    throw ProductStructureError::At(origin, "the STEP reader did not finish within " + timeLimit);
  if (!collected.garbled.empty())
    throw ProductStructureError::At(origin,
                                    "the STEP reader's answer is garbled: " + collected.garbled);
  // The reader's own answer: it tells memory exhausted from other errors itself.
  if (collected.gotError) throw ProductStructureError(collected.error);
  if (collected.gotResult && WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0)
    return collected.result;
  FailWithoutAnswer(origin, program, limits, child, collected, ending, timeLimit);
}

}  // namespace

std::uint64_t StepLimits::AnswerBound(std::uint64_t fileBytes) {
  constexpr std::uint64_t kPerByte = 64, kBase = std::uint64_t{16} << 20;
  const std::uint64_t most = ~std::uint64_t{0};
  return fileBytes > (most - kBase) / kPerByte ? most : fileBytes * kPerByte + kBase;
}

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
  limits.megabytes = megabytes >= static_cast<double>(StepLimits::kLargestMegabytes)
                         ? StepLimits::kLargestMegabytes
                         : static_cast<std::size_t>(megabytes);
  return limits;
}

std::string StepLimits::OutOfMemory(std::size_t megabytes, const char* note) {
  return "the STEP reader ran out of memory" +
         (megabytes > 0 ? " (limit " + std::to_string(megabytes) + " MB" + note + ")"
                        : std::string()) +
         "; VELTRANE_STEP_MEMORY_LIMIT sets the limit";
}

std::string StepLimits::TimeLimit() const {
  return Seconds(seconds) + " s (VELTRANE_STEP_TIME_LIMIT sets the limit)";
}

namespace {

// Runs command, handing each mesh to meshes as it comes (none may come without it); the
// answer's payload.
std::string RunReader(const std::string& origin, const std::vector<std::string>& command,
                      const StepLimits& limits, const StepProgress& progress,
                      const StepContainment::MeshSink* meshes) {
  CheckProgram(origin, command);
  const ChildLimits childLimits = ChildLimits::Of(limits);
  Pipe channel, errors;
  Child child = Spawn(origin, command, childLimits, channel, errors);
  const Collected collected =
      Collect(origin, child, channel.read, errors.read, limits, progress, meshes);
  // Whatever of the group is left (all of it, when the reader did not end) goes.
  child.KillGroup();
  Ending ending;
  ending.status = child.Wait(ending.usage);
  return Verdict(origin, command[0], limits, childLimits, collected, ending);
}

}  // namespace

ProductStructure StepContainment::Run(const std::string& origin,
                                      const std::vector<std::string>& command,
                                      const StepLimits& limits, const StepProgress& progress) {
  return StepStructureCodec::Decode(RunReader(origin, command, limits, progress, nullptr), origin);
}

void StepContainment::RunMeshes(const std::string& origin, const std::vector<std::string>& command,
                                const StepLimits& limits, const StepProgress& progress,
                                const MeshSink& meshes) {
  std::uint64_t taken = 0;
  const MeshSink counted = [&taken, &meshes](StepMesh mesh) {
    ++taken;
    meshes(std::move(mesh));
  };
  const std::string answer = RunReader(origin, command, limits, progress, &counted);
  std::uint64_t sent = 0;
  if (answer.size() != sizeof sent)
    throw ProductStructureError::At(origin, "the STEP reader's answer is cut short or garbled");
  std::memcpy(&sent, answer.data(), sizeof sent);
  if (sent != taken)
    throw ProductStructureError::At(origin, "the STEP reader's answer is cut short: it sent " +
                                                std::to_string(sent) + " meshes, " +
                                                std::to_string(taken) + " came");
}

std::uint64_t StepLimits::MeshBound() const {
  if (megabytes == 0 || megabytes >= kLargestMegabytes) return ~std::uint64_t{0};
  return std::uint64_t{megabytes} << 20;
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

namespace {

// The child's side of both readings: job makes the payload of the result frame.
[[noreturn]] void ServeAnswer(const std::string& origin,
                              const std::function<std::string(const StepProgress&)>& job) {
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
         origin + ": " +
             StepLimits::OutOfMemory(limited ? static_cast<std::size_t>(limit.rlim_cur >> 20) : 0));
  };
  try {
    Send(kStarted, std::string());
    const StepProgress progress = [](double fraction, const std::string& stage) {
      Send(kProgress,
           std::string(reinterpret_cast<const char*>(&fraction), sizeof fraction) + stage);
    };
    const std::string answer = job(progress);
    Send(kResult, answer);
  } catch (const ProductStructureError& e) {
    Send(kError, e.what());
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::exception& e) {
    if (StepContainment::MemoryNearlyExhausted())
      outOfMemory();
    else
      Send(kError, origin + ": the STEP reader failed: " + e.what());
  } catch (...) {
    code = 3;
  }
  ::_exit(code);
}

}  // namespace

void StepContainment::Serve(const std::string& origin, const Job& job) {
  ServeAnswer(origin, [&job](const StepProgress& progress) {
    return StepStructureCodec::Encode(job(progress));
  });
}

void StepContainment::ServeMeshes(const std::string& origin, const MeshJob& job) {
  ServeAnswer(origin, [&job](const StepProgress& progress) {
    std::uint64_t sent = 0;
    job(progress, [&sent](const StepMesh& mesh) {
      // A caller that is gone asks for nothing more.
      if (!Send(kMesh, StepMeshCodec::Encode(mesh))) ::_exit(2);
      ++sent;
    });
    return std::string(reinterpret_cast<const char*>(&sent), sizeof sent);
  });
}
