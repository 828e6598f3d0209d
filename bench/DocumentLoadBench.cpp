// Loading a product structure: the JSON text read into the document, then checked and
// built into a host session; and, as veltrane does, the text streamed into the session as
// it is read; for structures of growing size.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchStructures.h"
#include "KORPSSession.h"
#include "PSInput.h"
#include "PSJsonReader.h"
#include "PSJsonWriter.h"
#include "PSSessionBuilder.h"
#include "PSSessionStream.h"

namespace {

std::string WideText(int n) { return PSJsonWriter::Write(BenchStructures::Wide(n)); }

void PerObject(benchmark::State& state) {
  state.counters["objects"] = static_cast<double>(state.range(0) + state.range(0) / 10 + 1);
  state.counters["time_per_object"] =
      benchmark::Counter(state.counters["objects"], benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void Read(benchmark::State& state) {
  const std::string text = WideText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PSJsonReader::Read(text, "bench"));
  PerObject(state);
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
  PerObject(state);
}

// Read and Build in one: the objects go into the session as they are read.
void Stream(benchmark::State& state) {
  const std::string text = WideText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PSInput input = PSInput::OfText(text);
    PSSessionStream stream(nullptr, PSComponentTypes::HostBaseTypes());
    const ProductStructure beside = PSJsonReader::Read(input, "bench", stream);
    if (!stream.Complete(beside.root)) state.SkipWithError("the stream did not take every object");
    benchmark::DoNotOptimize(stream.TakeSession());
  }
  PerObject(state);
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

BENCHMARK(Stream)
    ->Name("Stream/Wide")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
