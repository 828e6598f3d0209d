/*
 * Raw list storage from malloc; zero bytes become one, so null can only mean failure.
 */
#include "KORListVal.h"

#include <cstdlib>
#include <new>

void* KORListAllocate(std::size_t bytes) {
  if (void* block = std::malloc(bytes ? bytes : 1)) return block;
  throw std::bad_alloc();
}

void KORListFree(void* block) noexcept { std::free(block); }
