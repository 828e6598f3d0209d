// Thread-local storage of an image and the thread-safe initialisation of local statics.
//
// The TLS directory (_tls_used, found by the linker by name) describes the image's .tls
// template, its slot index and its callbacks. The compiler puts the dynamic
// initialisers of thread_local variables in .CRT$XDU; a thread runs them on its first
// use of such a variable (__dyn_tls_on_demand_init, guarded by the thread's
// __tls_guard), and the destructors that they register (__tlregdtor) run when the
// thread ends.
//
// Local statics follow the epoch protocol that the compiler emits inline: a guard word
// that is 0 before, -1 during and a positive epoch after the initialisation, compared
// with the thread's _Init_thread_epoch so that a thread that has seen the initialisation
// never locks again.
#include <windows.h>

#include <limits.h>
#include <stdlib.h>

extern "C" {

#pragma section(".tls", long, read, write)
#pragma section(".tls$ZZZ", long, read, write)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLC", long, read)
#pragma section(".CRT$XLD", long, read)
#pragma section(".CRT$XLZ", long, read)
#pragma section(".CRT$XDA", long, read)
#pragma section(".CRT$XDZ", long, read)
#pragma section(".rdata$T", long, read)

ULONG _tls_index = 0;
__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = nullptr;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = nullptr;

typedef void(__cdecl* veltrane_tls_initializer)(void);
__declspec(allocate(".CRT$XDA")) veltrane_tls_initializer __xd_a = nullptr;
__declspec(allocate(".CRT$XDZ")) veltrane_tls_initializer __xd_z = nullptr;

__declspec(thread) bool __tls_guard = false;

// Runs the thread_local initialisers of this image once on the calling thread.
void __cdecl __dyn_tls_on_demand_init(void) {
  if (__tls_guard) return;
  __tls_guard = true;
  for (veltrane_tls_initializer* entry = &__xd_a + 1; entry < &__xd_z; ++entry)
    if (*entry) (*entry)();
}

// The TLS callback that the compiler asks for by name; initialisation itself waits for
// the first use.
void NTAPI __dyn_tls_init(PVOID, DWORD, PVOID) {}

struct veltrane_tls_destructor {
  void(__cdecl* function)(void);
  veltrane_tls_destructor* next;
};
__declspec(thread) veltrane_tls_destructor* __veltrane_tls_destructors = nullptr;

// Registers the destructor of a thread_local variable of the calling thread.
int __cdecl __tlregdtor(void(__cdecl* function)(void)) {
  auto* entry = static_cast<veltrane_tls_destructor*>(malloc(sizeof(veltrane_tls_destructor)));
  if (!entry) return -1;
  entry->function = function;
  entry->next = __veltrane_tls_destructors;
  __veltrane_tls_destructors = entry;
  return 0;
}

// Destroys the thread's thread_local variables in the reverse order of their
// construction, when the thread ends or, for the last thread, when the image goes away.
void NTAPI __veltrane_tls_destroy(PVOID, DWORD reason, PVOID) {
  if (reason != DLL_THREAD_DETACH && reason != DLL_PROCESS_DETACH) return;
  while (veltrane_tls_destructor* entry = __veltrane_tls_destructors) {
    __veltrane_tls_destructors = entry->next;
    entry->function();
    free(entry);
  }
}
__declspec(allocate(".CRT$XLC")) PIMAGE_TLS_CALLBACK __xl_c = __dyn_tls_init;
__declspec(allocate(".CRT$XLD")) PIMAGE_TLS_CALLBACK __xl_d = __veltrane_tls_destroy;

extern const __declspec(allocate(".rdata$T")) IMAGE_TLS_DIRECTORY64 _tls_used = {
    reinterpret_cast<ULONGLONG>(&_tls_start),
    reinterpret_cast<ULONGLONG>(&_tls_end),
    reinterpret_cast<ULONGLONG>(&_tls_index),
    reinterpret_cast<ULONGLONG>(&__xl_a + 1),
    0,
    0};

int _Init_global_epoch = INT_MIN;
__declspec(thread) int _Init_thread_epoch = INT_MIN;
}

namespace {
SRWLOCK g_staticsLock = SRWLOCK_INIT;
CONDITION_VARIABLE g_staticsDone = CONDITION_VARIABLE_INIT;
constexpr int kUninitialized = 0;
constexpr int kBeingInitialized = -1;
}  // namespace

extern "C" {

// Returns with *guard == -1 when the caller is to run the initialisation, and with the
// final epoch in *guard when another thread has completed it.
void __cdecl _Init_thread_header(int* guard) {
  AcquireSRWLockExclusive(&g_staticsLock);
  while (*guard == kBeingInitialized)
    SleepConditionVariableSRW(&g_staticsDone, &g_staticsLock, INFINITE, 0);
  if (*guard == kUninitialized)
    *guard = kBeingInitialized;
  else
    _Init_thread_epoch = _Init_global_epoch;
  ReleaseSRWLockExclusive(&g_staticsLock);
}

void __cdecl _Init_thread_footer(int* guard) {
  AcquireSRWLockExclusive(&g_staticsLock);
  ++_Init_global_epoch;
  *guard = _Init_global_epoch;
  _Init_thread_epoch = _Init_global_epoch;
  ReleaseSRWLockExclusive(&g_staticsLock);
  WakeAllConditionVariable(&g_staticsDone);
}

// The initialisation threw: the next thread to come tries again.
void __cdecl _Init_thread_abort(int* guard) {
  AcquireSRWLockExclusive(&g_staticsLock);
  *guard = kUninitialized;
  ReleaseSRWLockExclusive(&g_staticsLock);
  WakeAllConditionVariable(&g_staticsDone);
}
}
