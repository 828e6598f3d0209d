// Shared declarations of the start-up support: the bounds of the initialiser tables
// that the compiler and the linker fill, and the per-image exit table.
#pragma once

#include <corecrt_startup.h>

extern "C" {
_ACRTIMP void __cdecl _initterm(_PVFV* first, _PVFV* last);
_ACRTIMP int __cdecl _initterm_e(_PIFV* first, _PIFV* last);

// C initialisers (.CRT$XI*) may fail; C++ dynamic initialisers (.CRT$XC*) cannot.
extern _PIFV __xi_a[], __xi_z[];
extern _PVFV __xc_a[], __xc_z[];
// Termination table of this image: destructors of its statics and its atexit calls.
extern _onexit_table_t __veltrane_onexit_table;
// Non-zero in a DLL, whose exit table runs when the DLL is detached.
extern int __veltrane_image_is_dll;
void __cdecl __security_init_cookie(void);
}

// Runs the C and C++ initialisers of this image, in the linker's order.
int veltrane_run_initializers();
