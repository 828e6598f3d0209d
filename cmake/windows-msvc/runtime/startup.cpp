// What the static part of the platform's runtime gives each image: the initialiser
// tables, the image's own exit table, atexit on it, and the floating-point marker.
#include "startup.h"

// The linker sorts the grouped sections ".CRT$X?<suffix>" by suffix, so the A and Z
// entries bound everything that the compiler puts in between (C++ initialisers go to
// .CRT$XCU).
#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)

extern "C" {
__declspec(allocate(".CRT$XIA")) _PIFV __xi_a[] = {nullptr};
__declspec(allocate(".CRT$XIZ")) _PIFV __xi_z[] = {nullptr};
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = {nullptr};

_onexit_table_t __veltrane_onexit_table;
int __veltrane_image_is_dll = 0;

// Referenced by the compiler whenever floating point is used.
int _fltused = 0x9875;

// An executable's exit functions run when the process calls exit, from the runtime's own
// table; a DLL's run from its own table when it is detached, before its code goes away.
int __cdecl atexit(void(__cdecl* function)(void)) {
  if (__veltrane_image_is_dll)
    return _register_onexit_function(&__veltrane_onexit_table,
                                     reinterpret_cast<_onexit_t>(function));
  return _crt_atexit(function);
}

// Callers that see the C headers' dllimport declaration of atexit go through this import
// slot. (This source leaves stdlib.h out, so that its own definition is not taken for an
// export.)
void* __imp_atexit = reinterpret_cast<void*>(&atexit);
}

int veltrane_run_initializers() {
  if (_initterm_e(__xi_a, __xi_z) != 0) return 1;
  _initterm(__xc_a, __xc_z);
  return 0;
}
