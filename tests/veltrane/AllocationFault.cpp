// Memory running out in a program's main, for a test that preloads this library
// (LD_PRELOAD, glibc): operator new counts its calls from the start of main to its
// return, and throws std::bad_alloc at the one chosen, or at every one from it on.
//
//   VELTRANE_FAIL_NEW_AT=k      the k-th call (k >= 1) throws
//   VELTRANE_FAIL_NEW_ON=1      and every later one too
//   VELTRANE_COUNT_NEW=1        at main's return, "allocations in main: N" on stderr
//
// Calls before main (the static initialisers of every library) are not counted and never
// fail: what runs there is out of the program's reach.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

using Main = int (*)(int, char**, char**);
using StartMain = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);

Main gMain = nullptr;
bool gCounting = false;
long gCalls = 0;
long gFailAt = 0;
bool gFailOn = false;

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

int CountedMain(int argc, char** argv, char** env) {
  const char* at = std::getenv("VELTRANE_FAIL_NEW_AT");
  gFailAt = at ? std::atol(at) : 0;
  gFailOn = Set("VELTRANE_FAIL_NEW_ON");
  const bool report = Set("VELTRANE_COUNT_NEW");
  gCounting = true;
  const int code = gMain(argc, argv, env);
  gCounting = false;
  if (report) std::fprintf(stderr, "allocations in main: %ld\n", gCalls);
  return code;
}

}  // namespace

void* operator new(std::size_t size) {
  if (gCounting) {
    ++gCalls;
    if (gFailAt > 0 && (gCalls == gFailAt || (gFailOn && gCalls > gFailAt))) throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

// glibc's start of every program, which calls main: main is wrapped in the count. Seen
// from outside the library, as the build hides what it does not export.
extern "C" __attribute__((visibility("default"))) int __libc_start_main(Main main, int argc,
                                                                        char** argv, void (*init)(),
                                                                        void (*fini)(),
                                                                        void (*loaderFini)(),
                                                                        void* stackEnd) {
  gMain = main;
  void* next = dlsym(RTLD_NEXT, "__libc_start_main");
  StartMain start = nullptr;
  static_assert(sizeof(start) == sizeof(next), "a function pointer is not a data pointer");
  __builtin_memcpy(&start, &next, sizeof(start));
  return start(CountedMain, argc, argv, init, fini, loaderFini, stackEnd);
}
