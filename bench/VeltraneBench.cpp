// What veltrane costs on one wide assembly of growing size, as the command runs it:
// reading the file into the document (one pass), loading it (reading, checks, and the
// host session built with the example module's types), and `stat` on the loaded
// structure, which counts on the reference graph through the adapters. And, on one
// reference of many attributes, what convert and set write (the document extracted from
// the session and its JSON text) and what show answers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "PSInput.h"
#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "VeltraneCommands.h"
#include "VeltraneWorkspace.h"

namespace fs = std::filesystem;

namespace {

// One root holding n instances of n/10 leaf references, each leaf with two attributes
// and each instance with a placement, written once to a file of the temporary folder.
std::string WideFile(int n) {
  const fs::path path =
      fs::temp_directory_path() / ("veltrane-bench-wide-" + std::to_string(n) + ".json");
  if (fs::exists(path)) return path.string();
  ProductStructure structure;
  structure.root = "root";
  structure.references.push_back({{"root", "", "Root", {}}});
  const int leaves = n / 10 > 0 ? n / 10 : 1;
  for (int i = 0; i < leaves; ++i) {
    PSReference leaf;
    leaf.id = "leaf" + std::to_string(i);
    leaf.attributes["PLM_ExternalID"].text = "P-" + std::to_string(i);
    leaf.attributes["V_usage"].text = "3DPart";
    structure.references.push_back(leaf);
  }
  for (int i = 0; i < n; ++i) {
    PSInstance instance;
    instance.id = "i" + std::to_string(i);
    instance.father = "root";
    instance.reference = "leaf" + std::to_string(i % leaves);
    instance.placement.translation = {{double(i), 0.5 * i, 1.0}};
    structure.instances.push_back(instance);
  }
  std::ofstream(path, std::ios::binary) << PSJsonWriter::Write(structure);
  return path.string();
}

void PerInstance(benchmark::State& state) {
  state.counters["instances"] = static_cast<double>(state.range(0));
  state.counters["time_per_instance"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
  PerInstance(state);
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
  PerInstance(state);
}

void Stat(benchmark::State& state) {
  const std::string file = WideFile(static_cast<int>(state.range(0)));
  VeltraneWorkspace::LoadModules();
  VeltraneWorkspace workspace;
  workspace.Open(file);
  NullBuffer null;
  std::ostream out(&null);
  for (auto _ : state) VeltraneStat(workspace, false, out);
  PerInstance(state);
}

// One reference holding n integer attributes A0 .. A(n-1), written once to a file of the
// temporary folder.
std::string AttributesFile(int n) {
  const fs::path path =
      fs::temp_directory_path() / ("veltrane-bench-attributes-" + std::to_string(n) + ".json");
  if (fs::exists(path)) return path.string();
  ProductStructure structure;
  structure.root = "r";
  PSReference& reference = structure.references.emplace_back();
  reference.id = "r";
  reference.name = "R";
  for (int i = 0; i < n; ++i) {
    PSValue& value = reference.attributes["A" + std::to_string(i)];
    value.kind = PSValue::Kind::Integer;
    value.integer = i;
  }
  std::ofstream(path, std::ios::binary) << PSJsonWriter::Write(structure);
  return path.string();
}

void PerAttribute(benchmark::State& state) {
  state.counters["attributes"] = static_cast<double>(state.range(0));
  state.counters["time_per_attribute"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What convert and set do once the structure is loaded and changed, short of the file:
// the document extracted from the session, then its text.
void Write(benchmark::State& state) {
  const std::string file = AttributesFile(static_cast<int>(state.range(0)));
  VeltraneWorkspace::LoadModules();
  VeltraneWorkspace workspace;
  workspace.Open(file);
  for (auto _ : state) benchmark::DoNotOptimize(PSJsonWriter::Write(workspace.Extract()));
  PerAttribute(state);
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
  PerAttribute(state);
}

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

BENCHMARK_MAIN();
