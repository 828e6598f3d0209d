// The allocation part of the C++ runtime that the Microsoft ABI's libc++ leaves to the
// platform: nothrow_t, align_val_t, the new handler and the declarations of every
// operator new and delete. The replaceable operators and the handler are defined in the
// support library (on malloc); std::nothrow is libc++'s.
#pragma once

#include <corecrt.h>
#include <vcruntime_exception.h>

namespace std {
struct nothrow_t {
  // Being explicit, the constructor keeps an empty {} argument from turning into a nothrow_t, so a
  // call has to name the type or std::nothrow to pick the non-throwing overloads.
  explicit nothrow_t() = default;
};
extern const nothrow_t nothrow;
// A scoped enumeration does not convert from an integer, so operator delete(block, 32) means a
// size of 32 and only an explicit align_val_t{32} means an alignment.
enum class align_val_t : size_t {};
typedef void(__cdecl* new_handler)();
// Returns the handler that was installed before; passing null removes the handler, after which a
// failed allocation throws at once.
new_handler __cdecl set_new_handler(new_handler handler) noexcept;
new_handler __cdecl get_new_handler() noexcept;
}  // namespace std

// The throwing forms never return null, while the nothrow_t forms report failure by returning it.
[[nodiscard]] void* __cdecl operator new(size_t size);
[[nodiscard]] void* __cdecl operator new(size_t size, const std::nothrow_t&) noexcept;
[[nodiscard]] void* __cdecl operator new[](size_t size);
[[nodiscard]] void* __cdecl operator new[](size_t size, const std::nothrow_t&) noexcept;
void __cdecl operator delete(void* block) noexcept;
void __cdecl operator delete(void* block, const std::nothrow_t&) noexcept;
void __cdecl operator delete[](void* block) noexcept;
void __cdecl operator delete[](void* block, const std::nothrow_t&) noexcept;
void __cdecl operator delete(void* block, size_t size) noexcept;
void __cdecl operator delete[](void* block, size_t size) noexcept;

// The compiler picks these forms for types aligned more strictly than plain new guarantees. Their
// blocks come from a different allocation function, so they must go back through a delete that
// takes an align_val_t.
[[nodiscard]] void* __cdecl operator new(size_t size, std::align_val_t alignment);
[[nodiscard]] void* __cdecl operator new(size_t size, std::align_val_t alignment,
                                         const std::nothrow_t&) noexcept;
[[nodiscard]] void* __cdecl operator new[](size_t size, std::align_val_t alignment);
[[nodiscard]] void* __cdecl operator new[](size_t size, std::align_val_t alignment,
                                           const std::nothrow_t&) noexcept;
void __cdecl operator delete(void* block, std::align_val_t alignment) noexcept;
void __cdecl operator delete(void* block, std::align_val_t alignment,
                             const std::nothrow_t&) noexcept;
void __cdecl operator delete[](void* block, std::align_val_t alignment) noexcept;
void __cdecl operator delete[](void* block, std::align_val_t alignment,
                               const std::nothrow_t&) noexcept;
void __cdecl operator delete(void* block, size_t size, std::align_val_t alignment) noexcept;
void __cdecl operator delete[](void* block, size_t size, std::align_val_t alignment) noexcept;

#ifndef __PLACEMENT_NEW_INLINE
#define __PLACEMENT_NEW_INLINE
[[nodiscard]] inline void* __cdecl operator new(size_t, void* where) noexcept { return where; }
// Runs only when a constructor called by placement new throws. It releases nothing, because the
// storage belongs to the caller.
inline void __cdecl operator delete(void*, void*) noexcept {}
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#define __PLACEMENT_VEC_NEW_INLINE
[[nodiscard]] inline void* __cdecl operator new[](size_t, void* where) noexcept { return where; }
inline void __cdecl operator delete[](void*, void*) noexcept {}
#endif
