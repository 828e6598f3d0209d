// StepContainment: the reading of a file in a program of its own, run as a child process
// with limits of time and memory, which hands its document back to the caller over a
// pipe. Whatever happens inside the reader (a crash, a hang, memory exhausted) then ends
// as a ProductStructureError that names the file, and the caller's process is left as it
// was. POSIX only.
//
// The caller runs the reading program (Run); the program's main hands its reading to
// Serve, which sends the progress, then the document or the error, on file descriptor 3.
// The child is a new program (fork, then exec at once), so it inherits no lock or state of
// the caller's threads, and it is killed when the thread that started it ends (a killed
// caller leaves no reader behind). It leads a process group of its own, which is killed
// whole once it ends or is given up, so that no process it started outlives it holding its
// pipes and keeping the caller waiting. Run is thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ProductStructure.h"
#include "StepMesh.h"
#include "StepProgress.h"

// Defined in builds with the address or thread sanitizer, which reserve far more address
// space than they use: such builds set no memory limit on the reader.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELTRANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELTRANE_SANITIZED 1
#endif

struct StepLimits {
  // Limits beyond these are no limits: a deadline further away would overflow the clock,
  // and a larger address space is more than any machine has.
  static constexpr double kLongestSeconds = 1e9;
  static constexpr std::size_t kLargestMegabytes = std::size_t(1) << 40;

  // Wall-clock and processor time of the child, in seconds; above 1e9 (some 30 years), no
  // limit.
  double seconds = 600;
  // Address space of the child, in megabytes; 0 for no limit, nor from 2^40 on. Builds
  // with the address or thread sanitizer reserve far more address space than they use and
  // set no limit.
  std::size_t megabytes = 0;
  // The most bytes that the reader's answer (the document, or the error) may take; a
  // frame that claims more is refused as soon as its header comes. AnswerBound gives what
  // a file could make.
  std::uint64_t answerBytes = AnswerBound(0);

  // The most bytes that the meshes of one answer may take together: the reader's address
  // space (none without a limit). It holds every triangulation on its shapes until it
  // ends, in more bytes a vertex than a mesh frame takes, so meshes beyond it cannot come
  // from a sound reader.
  std::uint64_t MeshBound() const;

  // What the answer of a file of fileBytes could take at most: 64 bytes per byte of the
  // file (each object of the document takes a few of its own), and 16 MiB besides (what
  // the reading adds: notes, ids, the unit).
  static std::uint64_t AnswerBound(std::uint64_t fileBytes);

  // The defaults (600 s; three quarters of the machine's memory, at least 1024 MB),
  // overridden by VELTRANE_STEP_TIME_LIMIT (seconds) and VELTRANE_STEP_MEMORY_LIMIT
  // (megabytes). Throws ProductStructureError, quoting an excerpt of the value, for a
  // value that is no positive decimal number (2.5, 1e3; not 0x10, " 5", "inf").
  static StepLimits FromEnvironment();

  // The words of a reading past its limits, for the contained reader and the one in
  // the caller's process alike. megabytes is the limit met, 0 for none; note is added
  // inside its parentheses.
  static std::string OutOfMemory(std::size_t megabytes, const char* note = "");
  // "600 s (VELTRANE_STEP_TIME_LIMIT sets the limit)".
  std::string TimeLimit() const;
};

class StepContainment {
 public:
  // The reading itself, in the child; progress goes back to the caller.
  using Job = std::function<ProductStructure(const StepProgress& progress)>;
  // A meshing in the child: it hands each mesh to send as it is made.
  using MeshJob = std::function<void(const StepProgress& progress,
                                     const std::function<void(const StepMesh&)>& send)>;
  // What the caller does with each mesh, as it comes.
  using MeshSink = std::function<void(StepMesh mesh)>;

  // Runs command (the reading program and its arguments) under limits, with its output
  // sent nowhere and its error output taken in (and passed on in builds with a sanitizer,
  // whose reports are to be seen). The program's ProductStructureError comes back as it was
  // thrown; a program that cannot start, crashes, is killed from outside, reaches a limit,
  // or answers short or garbled (a frame longer than limits.answerBytes) throws a
  // ProductStructureError naming origin and what happened, in one line. A program that
  // ends without an answer near its limit of memory (its peak resident memory within
  // max(128 MB, an eighth of the limit) of it) ran out of memory, whatever the way it
  // ended. Exceptions thrown by progress stop the child and pass through.
  static ProductStructure Run(const std::string& origin, const std::vector<std::string>& command,
                              const StepLimits& limits,
                              const StepProgress& progress = StepProgress());

  // The same for a program that meshes (ServeMeshes): each mesh goes to meshes as soon as
  // it has come whole and decoded (StepMeshCodec), so that what a reader sent before it
  // failed is kept; then the answer must count as many meshes as came. A mesh that does not
  // decode, or that would take the meshes past limits.MeshBound(), ends the reading as a
  // garbled answer. Exceptions thrown by meshes stop the child and pass through.
  static void RunMeshes(const std::string& origin, const std::vector<std::string>& command,
                        const StepLimits& limits, const StepProgress& progress,
                        const MeshSink& meshes);

  // The child's side, for the reading program's main: runs job, reports to the caller of
  // Run, and ends the program without running exit handlers (freeing a large model would
  // only cost time): with code 0 when the answer was sent (the document or the error), 2
  // when the program was not started by Run. origin names the file in the messages that
  // it makes itself (memory exhausted).
  [[noreturn]] static void Serve(const std::string& origin, const Job& job);
  // The same for the caller of RunMeshes: each mesh that job sends goes as a frame of its
  // own at once, then the count of them.
  [[noreturn]] static void ServeMeshes(const std::string& origin, const MeshJob& job);

  // In the child: whether the program's address space reached, at its peak, within 32 MB
  // of its limit, so that a failure of the reading is best told as memory exhausted
  // (code that met a failed allocation may report it as anything). False without a
  // limit. Allocates nothing.
  static bool MemoryNearlyExhausted();
};
