// veltrane refs on a large STEP assembly against Open CASCADE's own XCAF read and walk of
// the same file, in one run; then the ratio of the two. The file comes from
// step_assembly_generator (bench/README.md); it is named by --file=PATH (or the
// environment variable VELTRANE_BENCH_STEP).
//
// - VeltraneRefs: the command as a user runs it (its STEP reader in a child process, the
//   session, the adapters' walk), its answer sent nowhere.
// - VeltraneView: veltrane view of the file, its parts meshed by the contained reader, in
//   a veltrane with view.
// - XcafReadAndWalk: STEPCAFControl_Reader reads and transfers the file into an XCAF
//   document, then a walk of the assembly from its free shapes counts the components
//   and the distinct shapes they refer to.
// - EntityParse: STEPControl_Reader::ReadFile alone, the parse that Open CASCADE's
//   readings start with.
// - Scan: the reading that veltrane refs does before its session, in this process: our
//   own scanner and the structure rules (ImportStep); its bytes per second, and the heap
//   it held at its peak against the heap of the document it made.
//
// The run fails when one of them does, so that its smoke test keeps all four working.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Interface_InterfaceModel.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "StepImport.h"
#include "StepMessageCapture.h"

extern char** environ;

namespace {

std::string& File() {
  static std::string file;
  return file;
}

// Runs veltrane with arguments once an iteration, its answer sent nowhere; the run fails
// when it does.
void RunVeltrane(benchmark::State& state, std::vector<std::string> arguments) {
  const std::string failed = "veltrane " + arguments.front() + " failed";
  arguments.insert(arguments.begin(), VELTRANE_COMMAND);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot run veltrane");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(failed.c_str());
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

void VeltraneRefs(benchmark::State& state) { RunVeltrane(state, {"refs", "-f", File()}); }

#if defined(VELTRANE_BENCH_VIEW)
// The page of the file, its parts meshed by the contained reader, written to a file of
// the temporary folder and removed.
void VeltraneView(benchmark::State& state) {
  const std::string page = "/tmp/veltrane-bench-view-" + std::to_string(::getpid()) + ".html";
  RunVeltrane(state, {"view", "-f", File(), "-o", page});
  std::remove(page.c_str());
}
#endif

// Components met and distinct shapes referred to, below label.
void Walk(const TDF_Label& label, std::size_t& components, std::set<std::string>& shapes) {
  TDF_LabelSequence children;
  XCAFDoc_ShapeTool::GetComponents(label, children, Standard_False);
  for (const TDF_Label& component : children) {
    TDF_Label referred;
    if (!XCAFDoc_ShapeTool::GetReferredShape(component, referred)) continue;
    ++components;
    TCollection_AsciiString entry;
    TDF_Tool::Entry(referred, entry);
    if (shapes.insert(entry.ToCString()).second) Walk(referred, components, shapes);
  }
}

void XcafReadAndWalk(benchmark::State& state) {
  for (auto _ : state) {
    Handle(TDocStd_Document) document;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
    STEPCAFControl_Reader reader;
    reader.SetNameMode(Standard_True);
    if (reader.ReadFile(File().c_str()) != IFSelect_RetDone || !reader.Transfer(document)) {
      state.SkipWithError("Open CASCADE cannot read the file");
      break;
    }
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(roots);
    std::size_t components = 0;
    std::set<std::string> shapes;
    for (const TDF_Label& root : roots) Walk(root, components, shapes);
    state.counters["instances"] = static_cast<double>(components);
    state.counters["references"] = static_cast<double>(shapes.size());
    XCAFApp_Application::GetApplication()->Close(document);
  }
}

void EntityParse(benchmark::State& state) {
  for (auto _ : state) {
    STEPControl_Reader reader;
    if (reader.ReadFile(File().c_str()) != IFSelect_RetDone) {
      state.SkipWithError("Open CASCADE cannot read the file");
      break;
    }
    state.counters["entities"] = static_cast<double>(reader.Model()->NbEntities());
  }
}

void Scan(benchmark::State& state) {
  std::int64_t document = 0, peak = 0, bytes = 0;
  for (auto _ : state) {
    const HeapCount before = HeapCount::Now();
    HeapCount::StartPeak();
    try {
      const ProductStructure structure = ImportStep(File());
      document = (HeapCount::Now() - before).bytes;
      peak = HeapCount::Peak() - before.bytes;
      state.counters["instances"] = static_cast<double>(structure.instances.size());
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    std::ifstream in(File(), std::ios::binary | std::ios::ate);
    bytes = static_cast<std::int64_t>(in.tellg());
  }
  state.SetBytesProcessed(bytes * static_cast<std::int64_t>(state.iterations()));
  state.counters["document_MB"] = static_cast<double>(document) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_document"] =
      document > 0 ? static_cast<double>(peak) / static_cast<double>(document) : 0;
}

// Keeps the real time of each benchmark's runs, to print their ratio at the end.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      failed = failed || run.error_occurred;
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        seconds[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> seconds;
  bool failed = false;
};

double Best(const std::vector<double>& times) {
  double best = times.empty() ? 0 : times.front();
  for (double t : times) best = std::min(best, t);
  return best;
}

}  // namespace

BENCHMARK(VeltraneRefs)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
#if defined(VELTRANE_BENCH_VIEW)
BENCHMARK(VeltraneView)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
#endif
BENCHMARK(XcafReadAndWalk)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(EntityParse)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(Scan)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--file=", 7) == 0) File() = argv[i] + 7;
  if (File().empty() && std::getenv("VELTRANE_BENCH_STEP"))
    File() = std::getenv("VELTRANE_BENCH_STEP");
  if (File().empty()) {
    std::fprintf(stderr, "usage: %s --file=ASSEMBLY.stp [benchmark options]\n", argv[0]);
    return 2;
  }
  // Open CASCADE's console messages would fill the report.
  StepMessageCapture::Instance();
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double refs = Best(reporter.seconds["VeltraneRefs/iterations:1/real_time"]);
  const double xcaf = Best(reporter.seconds["XcafReadAndWalk/iterations:1/real_time"]);
  const double parse = Best(reporter.seconds["EntityParse/iterations:1/real_time"]);
  const double scan = Best(reporter.seconds["Scan/iterations:1/real_time"]);
  if (refs > 0 && xcaf > 0) {
    std::printf("veltrane refs / XCAF read and walk: %.3f\n", refs / xcaf);
    if (parse > 0) std::printf("entity parse alone / XCAF read and walk: %.3f\n", parse / xcaf);
  }
  if (refs > 0 && parse > 0)
    std::printf("veltrane refs / entity parse alone: %.3f\n", refs / parse);
  if (scan > 0) {
    std::ifstream in(File(), std::ios::binary | std::ios::ate);
    std::printf("scan and rules: %.2f GB/s\n", static_cast<double>(in.tellg()) / scan / 1e9);
  }
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
