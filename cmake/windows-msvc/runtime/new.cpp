// The replaceable allocation functions on the C runtime's heap, with the new handler
// of the standard: an allocation that fails calls the handler and tries again, and
// throws bad_alloc when there is none.
#include <malloc.h>
#include <new.h>
#include <stdlib.h>

#include <atomic>

namespace {
// Null means that no handler is installed. The constant initialiser makes the variable valid
// before any dynamic initialiser allocates, and the atomic lets one thread change the handler
// while others allocate.
std::atomic<std::new_handler> g_newHandler{nullptr};

// Leaves the loop only with a block or an exception, so a handler that returns must have freed
// memory or changed the handler; otherwise the loop repeats for as long as malloc fails.
void* Allocate(size_t size) {
  // malloc(0) may return null, which would look like a failure here; new must yield a non-null
  // pointer even for zero bytes.
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = malloc(size)) return block;
    // Read afresh in each round, so a handler that installs another one, or null, affects the very
    // next failure.
    std::new_handler handler = g_newHandler.load();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// The same retry loop on the aligned heap functions; the alignment must be a power of two.
void* AllocateAligned(size_t size, std::align_val_t alignment) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = _aligned_malloc(size, static_cast<size_t>(alignment))) return block;
    std::new_handler handler = g_newHandler.load();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// Turns whatever the allocation throws into null, including an exception from the new handler,
// which still runs for the nothrow forms.
template <typename F>
void* NoThrow(F allocate) noexcept {
  try {
    return allocate();
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

std::new_handler __cdecl std::set_new_handler(std::new_handler handler) noexcept {
  // The exchange is one atomic step, so two threads setting handlers at once cannot both receive
  // the same previous one.
  return g_newHandler.exchange(handler);
}
std::new_handler __cdecl std::get_new_handler() noexcept { return g_newHandler.load(); }

void* __cdecl operator new(size_t size) { return Allocate(size); }
void* __cdecl operator new[](size_t size) { return Allocate(size); }
void* __cdecl operator new(size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([size] { return Allocate(size); });
}
void* __cdecl operator new[](size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([size] { return Allocate(size); });
}
// free ignores null, so deleting a null pointer does nothing.
void __cdecl operator delete(void* block) noexcept { free(block); }
void __cdecl operator delete[](void* block) noexcept { free(block); }
void __cdecl operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void __cdecl operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
void __cdecl operator delete(void* block, size_t) noexcept { free(block); }
void __cdecl operator delete[](void* block, size_t) noexcept { free(block); }

void* __cdecl operator new(size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* __cdecl operator new[](size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* __cdecl operator new(size_t size, std::align_val_t alignment,
                           const std::nothrow_t&) noexcept {
  return NoThrow([=] { return AllocateAligned(size, alignment); });
}
void* __cdecl operator new[](size_t size, std::align_val_t alignment,
                             const std::nothrow_t&) noexcept {
  return NoThrow([=] { return AllocateAligned(size, alignment); });
}
// _aligned_malloc may return an address inside a larger heap block, which free could not release;
// _aligned_free finds the real start and also accepts null.
void __cdecl operator delete(void* block, std::align_val_t) noexcept { _aligned_free(block); }
void __cdecl operator delete[](void* block, std::align_val_t) noexcept { _aligned_free(block); }
void __cdecl operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  _aligned_free(block);
}
void __cdecl operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  _aligned_free(block);
}
void __cdecl operator delete(void* block, size_t, std::align_val_t) noexcept {
  _aligned_free(block);
}
void __cdecl operator delete[](void* block, size_t, std::align_val_t) noexcept {
  _aligned_free(block);
}
