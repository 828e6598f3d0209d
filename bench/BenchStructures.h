// BenchStructures: the product structures that the benchmarks of the command measure, and
// the per-item counters they report.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "ProductStructure.h"

class BenchStructures {
 public:
  // One root holding n instances of n/10 leaf references, each leaf with two attributes
  // and each instance with a placement: the shape of a wide assembly of reused parts.
  static ProductStructure Wide(int n);
  // One reference holding n integer attributes A0 .. A(n-1).
  static ProductStructure Attributes(int n);

  // Counters "<item>s" (the benchmark's argument) and "time_per_<item>" (the time of one
  // run divided by it).
  static void PerItem(benchmark::State& state, const std::string& item);
};
