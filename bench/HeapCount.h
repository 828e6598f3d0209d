// HeapCount: what the process's operator new and operator delete have handed out, for
// the benchmarks. The benchmark binary that links HeapCount.cpp replaces the global
// allocation functions, so that every allocation of the host, the library and the
// module is counted as well (they resolve operator new to the executable's).
//
//   const HeapCount before = HeapCount::Now();
//   ...;
//   const HeapCount used = HeapCount::Now() - before;   // used.allocations, used.bytes
//
// bytes are heap bytes as the C library keeps them: the usable size of each block plus
// its one-word header. Thread-safe.
#pragma once

#include <cstdint>

struct HeapCount {
  std::int64_t allocations = 0;  // blocks handed out (never decreases)
  std::int64_t liveBlocks = 0;   // blocks handed out and not freed
  std::int64_t bytes = 0;        // heap bytes of the live blocks

  static HeapCount Now() noexcept;
  // The most heap bytes live at once since the last call of StartPeak (or since the
  // process started).
  static std::int64_t Peak() noexcept;
  static void StartPeak() noexcept;
  HeapCount operator-(const HeapCount& earlier) const noexcept {
    return {allocations - earlier.allocations, liveBlocks - earlier.liveBlocks,
            bytes - earlier.bytes};
  }
};
