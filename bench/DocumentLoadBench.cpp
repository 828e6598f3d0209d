// Loading a product structure as veltrane does: the JSON text read into the document,
// then checked and built into a host session, for structures of growing size.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStructures.h"
#include "KORPSSession.h"
#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "PSSessionBuilder.h"

namespace {

std::string WideText(int n) { return PSJsonWriter::Write(BenchStructures::Wide(n)); }

void Read(benchmark::State& state) {
  const std::string text = WideText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PSJsonReader::Read(text, "bench"));
  state.counters["objects"] = static_cast<double>(state.range(0) + state.range(0) / 10 + 1);
  state.counters["time_per_object"] =
      benchmark::Counter(state.counters["objects"], benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void Build(benchmark::State& state) {
  const ProductStructure structure =
      PSJsonReader::Read(WideText(static_cast<int>(state.range(0))), "bench");
  for (auto _ : state) {
    KORPSSession session;
    PSSessionBuilder::Build(structure, session, "bench", PSComponentTypes::HostBaseTypes());
    benchmark::DoNotOptimize(session.Objects().data());
  }
  state.counters["objects"] = static_cast<double>(state.range(0) + state.range(0) / 10 + 1);
  state.counters["time_per_object"] =
      benchmark::Counter(state.counters["objects"], benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(Read)
    ->Name("Read/Wide")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Build)
    ->Name("Build/Wide")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
