// What veltrane costs on one wide assembly of growing size, as the command runs it:
// reading the file into the document (one pass), loading it (reading, checks, and the
// host session built with the example module's types), and `stat` on the loaded
// structure, which counts on the reference graph through the adapters. And, on one
// reference of many attributes, what convert and set write (the document extracted from
// the session and its JSON text) and what show answers. And what view costs on the wide
// assembly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "BenchStructures.h"
#include "PSInput.h"
#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "VeltraneCommands.h"
#include "VeltraneWorkspace.h"

namespace fs = std::filesystem;

namespace {

// The wide structure of n instances, written once to a file of the temporary folder.
std::string WideFile(int n) {
  const fs::path path =
      fs::temp_directory_path() / ("veltrane-bench-wide-" + std::to_string(n) + ".json");
  if (fs::exists(path)) return path.string();
  std::ofstream(path, std::ios::binary) << PSJsonWriter::Write(BenchStructures::Wide(n));
  return path.string();
}

class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return c; }
};

void Read(benchmark::State& state) {
  const std::string file = WideFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PSInput input = PSInput::OpenFile(file);
    benchmark::DoNotOptimize(PSJsonReader::Read(input, file));
  }
  BenchStructures::PerItem(state, "instance");
  state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

void Load(benchmark::State& state) {
  const std::string file = WideFile(static_cast<int>(state.range(0)));
  VeltraneWorkspace::LoadModules();
  for (auto _ : state) {
    VeltraneWorkspace workspace;
    workspace.Open(file);
    benchmark::DoNotOptimize(workspace.Root());
  }
  BenchStructures::PerItem(state, "instance");
}

void Stat(benchmark::State& state) {
  const std::string file = WideFile(static_cast<int>(state.range(0)));
  VeltraneWorkspace::LoadModules();
  VeltraneWorkspace workspace;
  workspace.Open(file);
  NullBuffer null;
  std::ostream out(&null);
  for (auto _ : state) VeltraneStat(workspace, false, out);
  BenchStructures::PerItem(state, "instance");
}

// One reference holding n integer attributes A0 .. A(n-1), written once to a file of the
// temporary folder.
std::string AttributesFile(int n) {
  const fs::path path =
      fs::temp_directory_path() / ("veltrane-bench-attributes-" + std::to_string(n) + ".json");
  if (fs::exists(path)) return path.string();
  std::ofstream(path, std::ios::binary) << PSJsonWriter::Write(BenchStructures::Attributes(n));
  return path.string();
}

// What convert and set do once the structure is loaded and changed, short of the file:
// the document extracted from the session, then its text.
void Write(benchmark::State& state) {
  const std::string file = AttributesFile(static_cast<int>(state.range(0)));
  VeltraneWorkspace::LoadModules();
  VeltraneWorkspace workspace;
  workspace.Open(file);
  for (auto _ : state) benchmark::DoNotOptimize(PSJsonWriter::Write(workspace.Extract()));
  BenchStructures::PerItem(state, "attribute");
}

// show of the reference, as text or as JSON.
void Show(benchmark::State& state, bool json) {
  const std::string file = AttributesFile(static_cast<int>(state.range(0)));
  VeltraneWorkspace::LoadModules();
  VeltraneWorkspace workspace;
  workspace.Open(file);
  NullBuffer null;
  std::ostream out(&null);
  for (auto _ : state) VeltraneShow(workspace, "r", false, json, out);
  BenchStructures::PerItem(state, "attribute");
}

#if defined(VELTRANE_WITH_VIEW)
// view of the wide structure: the walk, show's answers about every object, the scene
// (a placement frame for each occurrence, as none has geometry) and the page written.
void View(benchmark::State& state) {
  const std::string file = WideFile(static_cast<int>(state.range(0)));
  VeltraneWorkspace::LoadModules();
  VeltraneWorkspace workspace;
  workspace.Open(file);
  const fs::path page = fs::temp_directory_path() /
                        ("veltrane-bench-view-" + std::to_string(state.range(0)) + ".html");
  for (auto _ : state) VeltraneView(workspace, page.string());
  BenchStructures::PerItem(state, "instance");
  state.counters["MB"] = static_cast<double>(fs::file_size(page)) / 1e6;
  fs::remove(page);
}
#endif

}  // namespace

BENCHMARK(Read)
    ->Name("Read/Wide")
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Load)
    ->Name("Load/Wide")
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Stat)
    ->Name("Stat/Wide")
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Write)
    ->Name("Write/Attributes")
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show, Text, false)
    ->Name("Show/Attributes")
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Show, Json, true)
    ->Name("Show/Attributes/json")
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);
#if defined(VELTRANE_WITH_VIEW)
BENCHMARK(View)
    ->Name("View/Wide")
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
