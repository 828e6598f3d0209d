#include "KORObjectArena.h"

#include <algorithm>
#include <new>
#include <utility>

#include "KORRefCount.h"

#if defined(__SANITIZE_ADDRESS__)
#define KOR_ARENA_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOR_ARENA_POISONS 1
#endif
#endif
#if defined(KOR_ARENA_POISONS)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// An arena's chunks are made of pages of 64 KiB, aligned to their size, each beginning
// with a header that names the arena: an object finds its arena by its address alone,
// and no object straddles two pages. Chunks grow from one page to sixteen, so that a
// small session takes little and a large one few chunks.
constexpr int kPageShift = 16;
constexpr std::size_t kPageBytes = std::size_t{1} << kPageShift;
constexpr std::size_t kLargestChunkPages = 16;
// Larger objects go to the heap: they would leave too much of a page unused.
constexpr std::size_t kLargestObject = kPageBytes / 8;

// Which pages of the address space belong to an arena: one bit each, in leaves of 4 GiB
// made on first use and kept for the process. Addresses of 47 bits and more are never
// an arena's (no chunk is made there). Zero at load, so that objects freed while the
// process starts or ends find it.
constexpr int kLeafShift = 32;
constexpr int kAddressBits = 47;
constexpr std::size_t kLeafWords = (std::size_t{1} << (kLeafShift - kPageShift)) / 64;
struct ChunkMap {
  std::atomic<std::atomic<std::uint64_t>*> leaves[std::size_t{1} << (kAddressBits - kLeafShift)];
};
ChunkMap g_chunks;

std::atomic<std::uint64_t>* LeafOf(std::uintptr_t address, bool make) {
  std::atomic<std::atomic<std::uint64_t>*>& slot = g_chunks.leaves[address >> kLeafShift];
  std::atomic<std::uint64_t>* leaf = slot.load(std::memory_order_acquire);
  if (leaf || !make) return leaf;
  auto* made = new (std::nothrow) std::atomic<std::uint64_t>[kLeafWords]();
  if (!made) return nullptr;
  if (slot.compare_exchange_strong(leaf, made, std::memory_order_acq_rel)) return made;
  delete[] made;  // another thread made it first
  return leaf;
}

std::uint64_t BitOf(std::uintptr_t address) noexcept {
  return std::uint64_t{1} << ((address >> kPageShift) & 63);
}
std::size_t WordOf(std::uintptr_t address) noexcept {
  return ((address >> kPageShift) & ((std::size_t{1} << (kLeafShift - kPageShift)) - 1)) / 64;
}

// Marks the pages of [address, address + bytes) as an arena's, or as not.
void MarkPages(std::uintptr_t address, std::size_t bytes, bool arena) noexcept {
  for (std::uintptr_t page = address; page < address + bytes; page += kPageBytes) {
    std::atomic<std::uint64_t>& word = LeafOf(page, false)[WordOf(page)];
    if (arena)
      word.fetch_or(BitOf(page), std::memory_order_release);
    else
      word.fetch_and(~BitOf(page), std::memory_order_release);
  }
}

// The placement that PlaceNext set on this thread, and how many threads have one: while
// none has, an allocation reads no thread's own storage (a call in a shared library).
thread_local KORObjectArena* t_placement = nullptr;
std::atomic<int> g_placements{0};

#if defined(KOR_ARENA_POISONS)
// Under the address sanitizer each object is preceded by a poisoned word that holds its
// size, so that an object freed, or written past its end, is caught as on the heap.
constexpr std::size_t kRedZone = 16;
#else
constexpr std::size_t kRedZone = 0;
#endif

}  // namespace

// What begins each page: the arena, and on the first page of a chunk the chunk's size
// and the chunk made before it.
struct KORObjectArena::Chunk {
  KORObjectArena* arena;
  Chunk* older;
  std::size_t pages;
};

KORObjectArena* KORObjectArena::Create() { return new KORObjectArena; }

void KORObjectArena::Release(KORObjectArena* arena) noexcept {
  if (arena) arena->Drop();
}

void KORObjectArena::PlaceNext(KORObjectArena* arena) noexcept {
  KORObjectArena*& placement = t_placement;
  if (!placement != !arena) g_placements.fetch_add(arena ? 1 : -1, std::memory_order_relaxed);
  placement = arena;
}

KORObjectArena* KORObjectArena::TakePlacement() noexcept {
  if (g_placements.load(std::memory_order_relaxed) == 0) return nullptr;
  KORObjectArena*& placement = t_placement;
  if (!placement) return nullptr;
  g_placements.fetch_sub(1, std::memory_order_relaxed);
  return std::exchange(placement, nullptr);
}

void* KORObjectArena::Allocate(KORObjectArena* arena, std::size_t size) noexcept {
  if (!arena || size > kLargestObject) return nullptr;
  // What the type needs divides its size: an object whose size is a multiple of 16 may
  // need 16 (as the heap gives), any other 8 at most.
  return arena->Take(size, size % 16 == 0 ? 16 : 8);
}

void* KORObjectArena::Take(std::size_t size, std::size_t alignment) noexcept {
  KORRefCount::LockUnlessAlone<std::mutex> lock(_mutex);
  for (;;) {
    const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(_next) + kRedZone;
    const std::uintptr_t at = (next + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    // The end of the page of the last byte handed out (or of the header): _next may be
    // the start of the page after it.
    const std::uintptr_t pageEnd =
        ((reinterpret_cast<std::uintptr_t>(_next) - 1) | (kPageBytes - 1)) + 1;
    if (_next && at + size <= pageEnd) {
      char* memory = reinterpret_cast<char*>(at);
      _next = memory + size;
#if defined(KOR_ARENA_POISONS)
      *reinterpret_cast<std::size_t*>(memory - kRedZone) = size;
      ASAN_POISON_MEMORY_REGION(memory - kRedZone, kRedZone);
#endif
      KORRefCount::Increment(_holds);
      return memory;
    }
    if (_next && reinterpret_cast<char*>(pageEnd) < _end) {
      // The next page of the chunk, behind its header.
      *reinterpret_cast<KORObjectArena**>(pageEnd) = this;
      _next = reinterpret_cast<char*>(pageEnd) + sizeof(Chunk);
      continue;
    }
    if (!NewChunk()) return nullptr;
  }
}

bool KORObjectArena::NewChunk() noexcept {
  const std::size_t pages = _chunk ? std::min(2 * _chunk->pages, kLargestChunkPages) : 1;
  const std::size_t bytes = pages * kPageBytes;
  void* block = ::operator new(bytes, std::align_val_t(kPageBytes), std::nothrow);
  if (!block) return false;
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
  bool mapped = ((address + bytes - 1) >> kAddressBits) == 0;
  for (std::uintptr_t leaf = address; mapped && leaf < address + bytes; leaf += kPageBytes)
    mapped = LeafOf(leaf, true) != nullptr;
  if (!mapped) {
    ::operator delete(block, std::align_val_t(kPageBytes));
    return false;
  }
  Chunk* chunk = static_cast<Chunk*>(block);
  chunk->arena = this;
  chunk->older = _chunk;
  chunk->pages = pages;
  MarkPages(address, bytes, true);
  _chunk = chunk;
  _next = static_cast<char*>(block) + sizeof(Chunk);
  _end = static_cast<char*>(block) + bytes;
  return true;
}

KORObjectArena* KORObjectArena::Of(const void* memory) noexcept {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(memory);
  if (!memory || (address >> kAddressBits)) return nullptr;
  const std::atomic<std::uint64_t>* leaf = LeafOf(address, false);
  if (!leaf || !(leaf[WordOf(address)].load(std::memory_order_acquire) & BitOf(address)))
    return nullptr;
  return *reinterpret_cast<KORObjectArena* const*>(address & ~(std::uintptr_t{kPageBytes} - 1));
}

bool KORObjectArena::Free(void* memory) noexcept {
  KORObjectArena* arena = Of(memory);
  if (!arena) return false;
#if defined(KOR_ARENA_POISONS)
  char* header = static_cast<char*>(memory) - kRedZone;
  ASAN_UNPOISON_MEMORY_REGION(header, kRedZone);
  const std::size_t size = *reinterpret_cast<std::size_t*>(header);
  ASAN_POISON_MEMORY_REGION(header, kRedZone + size);
#endif
  arena->Drop();
  return true;
}

void KORObjectArena::Drop() noexcept {
  if (KORRefCount::Decrement(_holds) == 0) delete this;
}

KORObjectArena::~KORObjectArena() {
  while (Chunk* chunk = _chunk) {
    _chunk = chunk->older;
    const std::size_t bytes = chunk->pages * kPageBytes;
    // Out of the map before the heap may hand the memory out again.
    MarkPages(reinterpret_cast<std::uintptr_t>(chunk), bytes, false);
#if defined(KOR_ARENA_POISONS)
    ASAN_UNPOISON_MEMORY_REGION(chunk, bytes);
#endif
    ::operator delete(chunk, std::align_val_t(kPageBytes));
  }
}
