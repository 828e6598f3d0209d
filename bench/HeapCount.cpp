#include "HeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_allocations{0};
std::atomic<std::int64_t> g_liveBlocks{0};
std::atomic<std::int64_t> g_bytes{0};
std::atomic<std::int64_t> g_peak{0};

// The heap's own size of a block: its usable size and the header word before it.
std::int64_t BlockBytes(void* block) noexcept {
  return static_cast<std::int64_t>(malloc_usable_size(block) + sizeof(std::size_t));
}

void* Allocate(std::size_t size, std::size_t alignment = 0) {
  if (size == 0) size = 1;
  // aligned_alloc wants a size that is a multiple of the alignment.
  void* block = alignment
                    ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                    : std::malloc(size);
  if (!block) throw std::bad_alloc();
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
  const std::int64_t bytes =
      g_bytes.fetch_add(BlockBytes(block), std::memory_order_relaxed) + BlockBytes(block);
  std::int64_t peak = g_peak.load(std::memory_order_relaxed);
  while (bytes > peak && !g_peak.compare_exchange_weak(peak, bytes, std::memory_order_relaxed)) {
  }
  return block;
}

void Free(void* block) noexcept {
  if (!block) return;
  g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  g_bytes.fetch_sub(BlockBytes(block), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

HeapCount HeapCount::Now() noexcept {
  return {g_allocations.load(std::memory_order_relaxed),
          g_liveBlocks.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)};
}

std::int64_t HeapCount::Peak() noexcept { return g_peak.load(std::memory_order_relaxed); }

void HeapCount::StartPeak() noexcept {
  g_peak.store(g_bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// The replaced allocation functions, the aligned ones included (the host's arenas take
// their chunks from them). The array and nothrow forms of the standard library call
// these.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Free(block); }
