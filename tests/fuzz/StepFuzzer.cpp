// Fuzz target of the STEP import through Open CASCADE's entities (the contained reader,
// for geometry), from the parse to the document: any input is either refused with
// ProductStructureError or read into a document that holds together (the session builder
// takes it) and that the child's encoding hands back unchanged. Anything else (a crash,
// a sanitizer report, another exception) is a finding.
//
// Our own scanner checks every input's text first, as it does for the contained reader;
// only what it takes reaches Open CASCADE. Open CASCADE's parser has faults of its own on
// some inputs (an oriented edge that is its own edge recurses until the stack is gone).
// veltrane's reader contains them in a child process; so does this target: the parser
// first runs alone in a forked child (the fuzzer has one thread), and an input that it
// cannot parse there ends as it ends for veltrane. Only inputs that it parses are then
// imported in this process, where the sanitizers and the coverage see the parser, the
// check list and the structure reader.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <STEPControl_Reader.hxx>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "StepFileBytes.h"
#include "StepFuzzChecks.h"
#include "StepMessageCapture.h"
#include "StepOcctImport.h"
#include "StepScanner.h"

namespace {

bool ParsesInChild(const std::string& text) {
  const pid_t pid = ::fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    // The child's own report of a fault of the parser is not a finding.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, SIG_DFL);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 20;
    ::setrlimit(RLIMIT_CPU, &limit);
    StepMessageCapture::Instance();
    STEPControl_Reader reader;
    std::istringstream in(text);
    reader.ReadStream("input", in);
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    StepScanner::CheckText(StepFileBytes::Borrow(text), "input");
  } catch (const ProductStructureError&) {
    return 0;
  }
  if (!ParsesInChild(text)) return 0;
  ProductStructure structure;
  try {
    structure = ImportStepEntitiesText(text, "input");
  } catch (const ProductStructureError&) {
    return 0;
  }
  CheckStepDocument(structure);
  return 0;
}
