// The cost of the product children walk (GetAllChildrenReferences) per visited
// instance, against a plain depth-first walk with a hash set over the session's own
// graph, on two shapes:
//
// - Doubling/L: L + 1 references, each level holding two instances of the next one:
//   2L instances, 2^L occurrences in the expanded tree. The walk visits each instance
//   once, so its cost must not follow the occurrences.
// - Wide/N: one root holding N instances of N/10 leaf references (each leaf ten times).
//
// "visited" counts the instances that the walk meets (those directly under each
// distinct reference); ns_per_instance is the time of one walk divided by it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "KORIPrdProductChildren.h"
#include "KORPSSession.h"
#include "VeltraneExample.h"

namespace {

struct Structure {
  std::unique_ptr<KORPSSession> session = std::make_unique<KORPSSession>();
  KORPSObject* root = nullptr;
};

Structure Doubling(int levels) {
  VltInstallExample();
  Structure s;
  s.root = s.session->AddReference("L0", "VltProduct", "L0");
  for (int k = 1; k <= levels; ++k) {
    const std::string above = "L" + std::to_string(k - 1), here = "L" + std::to_string(k);
    s.session->AddReference(here, "VltProduct", here);
    for (int copy = 1; copy <= 2; ++copy) {
      const std::string id = here + "." + std::to_string(copy);
      s.session->AddInstance(id, "VltProductInstance", id, above, here);
    }
  }
  return s;
}

Structure Wide(int instances) {
  VltInstallExample();
  Structure s;
  s.root = s.session->AddReference("root", "VltProduct", "root");
  const int leaves = instances / 10;
  for (int leaf = 0; leaf < leaves; ++leaf) {
    const std::string id = "leaf" + std::to_string(leaf);
    s.session->AddReference(id, "VltProduct", id);
  }
  for (int i = 0; i < instances; ++i) {
    const std::string id = "i" + std::to_string(i);
    s.session->AddInstance(id, "VltProductInstance", id, "root",
                           "leaf" + std::to_string(i % leaves));
  }
  return s;
}

// The plain walk: each reference once, through the session's own links. Returns the
// instances met; references receives the distinct references below root.
long PlainWalk(const KORPSSession& session, const KORPSObject* root,
               std::unordered_set<const KORPSObject*>& references) {
  long visited = 0;
  std::vector<const KORPSObject*> pending{root};
  while (!pending.empty()) {
    const KORPSObject* current = pending.back();
    pending.pop_back();
    for (const KORPSObject* child : session.ChildrenOf(current)) {
      if (child->Kind() != KORPSKind::Instance) continue;
      ++visited;
      if (references.insert(child->Instantiated()).second) pending.push_back(child->Instantiated());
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
  std::unordered_set<const KORPSObject*> expected;
  const long visited = PlainWalk(*s.session, s.root, expected);
  KORIPrdProductChildren_var children(s.root);
  for (auto _ : state) {
    KORListValKORBaseUnknown_var references;
    if (FAILED(children->GetAllChildrenReferences(references)) ||
        references.Size() != static_cast<int>(expected.size())) {
      state.SkipWithError("the walk did not list every reference once");
      break;
    }
    benchmark::DoNotOptimize(references.Size());
  }
  Report(state, visited, static_cast<long>(expected.size()));
}

void RunPlain(benchmark::State& state, const Structure& s) {
  std::unordered_set<const KORPSObject*> expected;
  const long visited = PlainWalk(*s.session, s.root, expected);
  for (auto _ : state) {
    std::unordered_set<const KORPSObject*> seen;
    benchmark::DoNotOptimize(PlainWalk(*s.session, s.root, seen));
    benchmark::DoNotOptimize(seen.size());
  }
  Report(state, visited, static_cast<long>(expected.size()));
}

void BM_Adapter_Doubling(benchmark::State& state) {
  const Structure s = Doubling(static_cast<int>(state.range(0)));
  RunAdapter(state, s);
}
void BM_Plain_Doubling(benchmark::State& state) {
  const Structure s = Doubling(static_cast<int>(state.range(0)));
  RunPlain(state, s);
}
void BM_Adapter_Wide(benchmark::State& state) {
  const Structure s = Wide(static_cast<int>(state.range(0)));
  RunAdapter(state, s);
}
void BM_Plain_Wide(benchmark::State& state) {
  const Structure s = Wide(static_cast<int>(state.range(0)));
  RunPlain(state, s);
}

BENCHMARK(BM_Adapter_Doubling)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain_Doubling)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Adapter_Wide)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_Wide)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
