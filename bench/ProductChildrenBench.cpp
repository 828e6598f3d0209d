// What the host's calls cost, seen through the product children walk:
//
// - Walk/Adapter: KORIPrdProductChildren::GetAllChildrenReferences, as the example
//   module installs it, on the root of a structure.
// - Walk/Adjacency: the same walk over a plain adjacency list of the same graph (per
//   reference, the reference of each instance directly under it), depth first with a
//   hash set of the references met: what the walk costs without any host.
// - GetReferenceObject: one call on an instance (time and heap allocations per call).
// - SessionBytes: the heap that a built session holds per instance, after building and
//   after one walk (which makes the extensions that the walk queries).
//
// Shapes:
// - Wide/N: one root holding N instances of N/10 leaf references (each leaf ten times).
// - Doubling/L: L + 1 references, each level holding two instances of the next one:
//   2L instances, 2^L occurrences in the expanded tree. The walk visits each instance
//   once, so its cost must not follow the occurrences.
//
// "visited" counts the instances that a walk meets (those directly under each distinct
// reference); ns_per_instance is the time of one walk divided by it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "HeapCount.h"
#include "KORIPrdObject.h"
#include "KORIPrdProductChildren.h"
#include "KORPSSession.h"
#include "VeltraneExample.h"

namespace {

struct Structure {
  std::unique_ptr<KORPSSession> session = std::make_unique<KORPSSession>();
  KORPSObject* root = nullptr;
  long instances = 0;
};

Structure Doubling(int levels) {
  VltInstallExample();
  Structure s;
  s.root = s.session->AddReference("L0", VltTypes::kProduct, "L0");
  for (int k = 1; k <= levels; ++k) {
    const std::string above = "L" + std::to_string(k - 1), here = "L" + std::to_string(k);
    s.session->AddReference(here, VltTypes::kProduct, here);
    for (int copy = 1; copy <= 2; ++copy) {
      const std::string id = here + "." + std::to_string(copy);
      s.session->AddInstance(id, VltTypes::kProductInstance, id, above, here);
      ++s.instances;
    }
  }
  return s;
}

Structure Wide(int instances) {
  VltInstallExample();
  Structure s;
  s.root = s.session->AddReference("root", VltTypes::kProduct, "root");
  const int leaves = instances / 10;
  for (int leaf = 0; leaf < leaves; ++leaf) {
    const std::string id = "leaf" + std::to_string(leaf);
    s.session->AddReference(id, VltTypes::kProduct, id);
  }
  for (int i = 0; i < instances; ++i) {
    const std::string id = "i" + std::to_string(i);
    s.session->AddInstance(id, VltTypes::kProductInstance, id, "root",
                           "leaf" + std::to_string(i % leaves));
  }
  s.instances = instances;
  return s;
}

// The reference graph as plain numbers: per reference, the reference instantiated by
// each instance directly under it, in creation order.
struct Adjacency {
  std::vector<std::vector<std::uint32_t>> below;
  std::uint32_t root = 0;
};

Adjacency AdjacencyOf(const KORPSSession& session, const KORPSObject* root) {
  std::unordered_map<const KORPSObject*, std::uint32_t> number;
  for (const KORPSObject* object : session.Objects())
    if (object->Kind() == KORPSKind::Reference)
      number.emplace(object, static_cast<std::uint32_t>(number.size()));
  Adjacency graph;
  graph.below.resize(number.size());
  graph.root = number.at(root);
  for (const KORPSObject* object : session.Objects())
    if (object->Kind() == KORPSKind::Instance)
      graph.below[number.at(object->Father())].push_back(number.at(object->Instantiated()));
  return graph;
}

// Depth first from the root; each reference is entered once. Returns the instances met.
long AdjacencyWalk(const Adjacency& graph, std::unordered_set<std::uint32_t>& seen) {
  long visited = 0;
  std::vector<std::uint32_t> pending{graph.root};
  while (!pending.empty()) {
    const std::uint32_t current = pending.back();
    pending.pop_back();
    for (const std::uint32_t child : graph.below[current]) {
      ++visited;
      if (seen.insert(child).second) pending.push_back(child);
    }
  }
  return visited;
}

void Report(benchmark::State& state, long visited, long references) {
  state.counters["visited"] = static_cast<double>(visited);
  state.counters["references"] = static_cast<double>(references);
  // Seconds per visited instance; shown with an SI prefix (n for nanoseconds).
  state.counters["ns_per_instance"] = benchmark::Counter(
      static_cast<double>(visited),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunAdapter(benchmark::State& state, const Structure& s) {
  const Adjacency graph = AdjacencyOf(*s.session, s.root);
  std::unordered_set<std::uint32_t> expected;
  const long visited = AdjacencyWalk(graph, expected);
  KORIPrdProductChildren_var children(s.root);
  {
    // A first walk makes the extensions that the walk queries; the timed walks find them.
    KORListValKORBaseUnknown_var references;
    children->GetAllChildrenReferences(references);
  }
  const HeapCount before = HeapCount::Now();
  for (auto _ : state) {
    KORListValKORBaseUnknown_var references;
    if (FAILED(children->GetAllChildrenReferences(references)) ||
        references.Size() != static_cast<int>(expected.size())) {
      state.SkipWithError("the walk did not list every reference once");
      break;
    }
    benchmark::DoNotOptimize(references.Size());
  }
  const HeapCount used = HeapCount::Now() - before;
  Report(state, visited, static_cast<long>(expected.size()));
  state.counters["allocs_per_instance"] =
      static_cast<double>(used.allocations) /
      (static_cast<double>(visited) * static_cast<double>(state.iterations()));
}

void RunAdjacency(benchmark::State& state, const Structure& s) {
  const Adjacency graph = AdjacencyOf(*s.session, s.root);
  std::unordered_set<std::uint32_t> expected;
  const long visited = AdjacencyWalk(graph, expected);
  for (auto _ : state) {
    std::unordered_set<std::uint32_t> seen;
    benchmark::DoNotOptimize(AdjacencyWalk(graph, seen));
    benchmark::DoNotOptimize(seen.size());
  }
  Report(state, visited, static_cast<long>(expected.size()));
}

void BM_Walk_Adapter_Wide(benchmark::State& state) {
  const Structure s = Wide(static_cast<int>(state.range(0)));
  RunAdapter(state, s);
}
void BM_Walk_Adjacency_Wide(benchmark::State& state) {
  const Structure s = Wide(static_cast<int>(state.range(0)));
  RunAdjacency(state, s);
}
void BM_Walk_Adapter_Doubling(benchmark::State& state) {
  const Structure s = Doubling(static_cast<int>(state.range(0)));
  RunAdapter(state, s);
}
void BM_Walk_Adjacency_Doubling(benchmark::State& state) {
  const Structure s = Doubling(static_cast<int>(state.range(0)));
  RunAdjacency(state, s);
}

// One GetReferenceObject on an instance, its answer released; the instance's
// extensions exist already (a first call made them).
void BM_GetReferenceObject(benchmark::State& state) {
  const Structure s = Wide(1000);
  KORIPrdObject_var instance(s.session->Find("i0"));
  KORBaseUnknown* first = nullptr;
  if (!instance || FAILED(instance->GetReferenceObject(first, IID_KORIPrdObject)) || !first) {
    state.SkipWithError("the instance gives no reference");
    return;
  }
  first->Release();
  const HeapCount before = HeapCount::Now();
  for (auto _ : state) {
    KORBaseUnknown* reference = nullptr;
    instance->GetReferenceObject(reference, IID_KORIPrdObject);
    benchmark::DoNotOptimize(reference);
    reference->Release();
  }
  const HeapCount used = HeapCount::Now() - before;
  state.counters["allocs_per_call"] =
      static_cast<double>(used.allocations) / static_cast<double>(state.iterations());
}

// The heap of a Wide/N session per instance: built, then after one walk. The time is
// that of building the session.
void BM_SessionBytes_Wide(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const HeapCount start = HeapCount::Now();
    Structure s = Wide(n);
    state.PauseTiming();
    const HeapCount built = HeapCount::Now() - start;
    {
      KORIPrdProductChildren_var children(s.root);
      KORListValKORBaseUnknown_var references;
      children->GetAllChildrenReferences(references);
    }
    const HeapCount walked = HeapCount::Now() - start;
    state.counters["bytes_per_instance_built"] = static_cast<double>(built.bytes) / n;
    state.counters["blocks_per_instance_built"] = static_cast<double>(built.liveBlocks) / n;
    state.counters["bytes_per_instance_walked"] = static_cast<double>(walked.bytes) / n;
    state.counters["blocks_per_instance_walked"] = static_cast<double>(walked.liveBlocks) / n;
    s = Structure();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Walk_Adapter_Wide)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Adjacency_Wide)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Adapter_Doubling)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Walk_Adjacency_Doubling)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetReferenceObject);
BENCHMARK(BM_SessionBytes_Wide)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
