// What the host's calls cost, seen through the product children walk:
//
// - Walk/<shape>/N: KORIPrdProductChildren::GetAllChildrenReferences, as the example
//   module installs it, on the root of a structure, paired in each iteration with the
//   same walk over a plain adjacency list of the same graph (per reference, the reference
//   of each instance directly under it), depth first with a hash set of the references
//   met: what the walk costs without any host. The benchmark's time is the adapter walk's;
//   the adjacency walk runs with the timing paused and is timed on its own, so that both
//   meet the same machine at the same moments and their ratio is of one run.
// - GetReferenceObject: one call on an instance (time and heap allocations per call).
// - SessionBytes/<shape>/N: the heap that a session holds per instance, built and after
//   one walk (which makes the extensions that the walk queries).
//
// Shapes:
// - Wide/N: one root holding N instances of N/10 leaf references (each leaf ten times).
// - Dag/N: a root over ten levels of N/100 references; the root holds N/10 instances of
//   the first level's references and each reference of the first nine levels ten
//   instances of the next level's, picked scattered, so that each reference below the
//   root has ten fathers and the walk meets the references in an order unrelated to the
//   order they were made in: N instances, N/10 + 1 references.
// - Doubling/L: L + 1 references, each level holding two instances of the next one:
//   2L instances, 2^L occurrences in the expanded tree. The walk visits each instance
//   once, so its cost must not follow the occurrences.
//
// "visited" counts the instances that a walk meets (those directly under each distinct
// reference); ns_per_instance is the time of one walk divided by it.
//
// Sizes go from 10^3 to 10^6 instances; --up_to=10000000 adds 10^7 (several GiB of heap
// and about a minute per shape to build).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

Structure Doubling(long levels) {
  VltInstallExample();
  Structure s;
  s.root = s.session->AddReference("L0", VltTypes::kProduct, "L0");
  for (long k = 1; k <= levels; ++k) {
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

Structure Wide(long instances) {
  VltInstallExample();
  Structure s;
  s.root = s.session->AddReference("root", VltTypes::kProduct, "root");
  const long leaves = instances / 10;
  for (long leaf = 0; leaf < leaves; ++leaf) {
    const std::string id = "leaf" + std::to_string(leaf);
    s.session->AddReference(id, VltTypes::kProduct, id);
  }
  for (long i = 0; i < instances; ++i) {
    const std::string id = "i" + std::to_string(i);
    s.session->AddInstance(id, VltTypes::kProductInstance, id, "root",
                           "leaf" + std::to_string(i % leaves));
  }
  s.instances = instances;
  return s;
}

Structure Dag(long instances) {
  VltInstallExample();
  constexpr int kLevels = 10;
  const long width = instances / 100;
  Structure s;
  s.root = s.session->AddReference("root", VltTypes::kProduct, "root");
  auto name = [](int level, long k) {
    return "r" + std::to_string(level) + "." + std::to_string(k);
  };
  for (int level = 1; level <= kLevels; ++level)
    for (long k = 0; k < width; ++k)
      s.session->AddReference(name(level, k), VltTypes::kProduct, name(level, k));
  // The x-th instance of a level goes to reference x * P mod width of the next level; P is
  // prime to width (a power of ten), so each reference of the next level is met ten times.
  auto scattered = [width](long x) {
    return static_cast<long>((static_cast<std::uint64_t>(x) * 2654435761u) %
                             static_cast<std::uint64_t>(width));
  };
  for (long x = 0; x < 10 * width; ++x) {
    const std::string id = "i0." + std::to_string(x);
    s.session->AddInstance(id, VltTypes::kProductInstance, id, "root", name(1, scattered(x)));
  }
  for (int level = 1; level < kLevels; ++level) {
    for (long k = 0; k < width; ++k) {
      const std::string father = name(level, k);
      for (long c = 0; c < 10; ++c) {
        const std::string id = "i" + std::to_string(level) + "." + std::to_string(10 * k + c);
        s.session->AddInstance(id, VltTypes::kProductInstance, id, father,
                               name(level + 1, scattered(10 * k + c)));
      }
    }
  }
  s.instances = 100 * width;
  return s;
}

typedef Structure (*Shape)(long size);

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

// A structure ready to be walked: the adjacency list of its graph, and the extensions
// that the walk queries made by a first walk. The last one is kept between the calls of
// a benchmark (Google Benchmark calls it more than once), so that each is built once.
struct Walkable {
  Structure s;
  Adjacency graph;
  long visited = 0;
  long references = 0;
};

std::unique_ptr<Walkable>& Kept() {
  static auto* const kept = new std::unique_ptr<Walkable>;
  return *kept;
}
std::string& KeptKey() {
  static auto* const key = new std::string;
  return *key;
}

const Walkable& Prepared(Shape shape, const char* shapeName, long size) {
  const std::string key = std::string(shapeName) + "/" + std::to_string(size);
  if (KeptKey() != key || !Kept()) {
    Kept().reset();  // one structure in memory at a time
    auto w = std::make_unique<Walkable>();
    w->s = shape(size);
    w->graph = AdjacencyOf(*w->s.session, w->s.root);
    std::unordered_set<std::uint32_t> distinct;
    w->visited = AdjacencyWalk(w->graph, distinct);
    w->references = static_cast<long>(distinct.size());
    KORIPrdProductChildren_var children(w->s.root);
    KORListValKORBaseUnknown_var references;
    children->GetAllChildrenReferences(references);
    Kept() = std::move(w);
    KeptKey() = key;
  }
  return *Kept();
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void Walk(benchmark::State& state, Shape shape, const char* shapeName) {
  const Walkable& w = Prepared(shape, shapeName, state.range(0));
  KORIPrdProductChildren_var children(w.s.root);
  double adapterSeconds = 0, adjacencySeconds = 0;
  std::int64_t adapterAllocations = 0;
  for (auto _ : state) {
    const HeapCount before = HeapCount::Now();
    const auto start = std::chrono::steady_clock::now();
    {
      KORListValKORBaseUnknown_var references;
      if (FAILED(children->GetAllChildrenReferences(references)) ||
          references.Size() != static_cast<int>(w.references)) {
        state.SkipWithError("the walk did not list every reference once");
        break;
      }
      benchmark::DoNotOptimize(references.Size());
    }
    const auto walked = std::chrono::steady_clock::now();
    adapterAllocations += (HeapCount::Now() - before).allocations;
    state.PauseTiming();
    const auto adjacencyStart = std::chrono::steady_clock::now();
    {
      std::unordered_set<std::uint32_t> seen;
      benchmark::DoNotOptimize(AdjacencyWalk(w.graph, seen));
      benchmark::DoNotOptimize(seen.size());
    }
    adjacencySeconds += Seconds(std::chrono::steady_clock::now() - adjacencyStart);
    adapterSeconds += Seconds(walked - start);
    state.ResumeTiming();
  }
  const double walks = static_cast<double>(state.iterations());
  const double visited = static_cast<double>(w.visited);
  state.counters["visited"] = visited;
  state.counters["references"] = static_cast<double>(w.references);
  // Seconds per visited instance; shown with an SI prefix (n for nanoseconds).
  state.counters["ns_per_instance"] = benchmark::Counter(
      visited, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["adjacency_ns_per_instance"] = adjacencySeconds / walks / visited * 1e9;
  state.counters["ratio"] = adjacencySeconds > 0 ? adapterSeconds / adjacencySeconds : 0;
  state.counters["allocs_per_instance"] =
      static_cast<double>(adapterAllocations) / (visited * walks);
}

// One GetReferenceObject on an instance, its answer released; the instance's
// extensions exist already (a first call made them).
void GetReferenceObject(benchmark::State& state) {
  Kept().reset();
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

// The heap of a session per instance: built, then after one walk. The time is that of
// building the session.
void SessionBytes(benchmark::State& state, Shape shape) {
  Kept().reset();
  const long n = state.range(0);
  for (auto _ : state) {
    const HeapCount start = HeapCount::Now();
    Structure s = shape(n);
    state.PauseTiming();
    const HeapCount built = HeapCount::Now() - start;
    {
      KORIPrdProductChildren_var children(s.root);
      KORListValKORBaseUnknown_var references;
      children->GetAllChildrenReferences(references);
    }
    const HeapCount walked = HeapCount::Now() - start;
    const double instances = static_cast<double>(s.instances);
    state.counters["bytes_per_instance_built"] = static_cast<double>(built.bytes) / instances;
    state.counters["blocks_per_instance_built"] = static_cast<double>(built.liveBlocks) / instances;
    state.counters["bytes_per_instance_walked"] = static_cast<double>(walked.bytes) / instances;
    state.counters["blocks_per_instance_walked"] =
        static_cast<double>(walked.liveBlocks) / instances;
    s = Structure();
    state.ResumeTiming();
  }
}

struct NamedShape {
  const char* name;
  Shape shape;
};
const NamedShape kSizedShapes[] = {{"Wide", &Wide}, {"Dag", &Dag}};

// Takes --up_to=N out of the arguments: the largest size to register (10^6 unless asked).
long UpTo(int& argc, char** argv) {
  long upTo = 1000000;
  const char* const flag = "--up_to=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
      upTo = std::atol(argv[i] + std::strlen(flag));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return upTo;
}

void Register(long upTo) {
  for (const NamedShape& shape : kSizedShapes) {
    auto* walk = benchmark::RegisterBenchmark(
        (std::string("BM_Walk_") + shape.name).c_str(),
        [shape](benchmark::State& state) { Walk(state, shape.shape, shape.name); });
    walk->Unit(benchmark::kMillisecond);
    for (long n = 1000; n <= upTo; n *= 10) walk->Arg(n);
  }
  benchmark::RegisterBenchmark("BM_Walk_Doubling",
                               [](benchmark::State& state) { Walk(state, &Doubling, "Doubling"); })
      ->Arg(5)
      ->Arg(20)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_GetReferenceObject", &GetReferenceObject);
  for (const NamedShape& shape : kSizedShapes) {
    auto* bytes = benchmark::RegisterBenchmark(
        (std::string("BM_SessionBytes_") + shape.name).c_str(),
        [shape](benchmark::State& state) { SessionBytes(state, shape.shape); });
    bytes->Iterations(1)->Unit(benchmark::kMillisecond);
    for (long n = 1000; n <= upTo; n *= 10) bytes->Arg(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register(UpTo(argc, argv));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Kept().reset();
  return 0;
}
