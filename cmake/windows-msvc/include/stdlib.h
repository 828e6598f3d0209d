// What wine's stdlib.h lacks: MB_CUR_MAX, the error-message count that libc++ bounds
// its system error codes with, two locale-taking conversions, and the environment and
// abort-behaviour functions that GoogleTest and CLI11 call (all exported by ucrtbase).
#ifndef VELTRANE_MSVC_SHIM_STDLIB_H
#define VELTRANE_MSVC_SHIM_STDLIB_H

#include_next <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int* __cdecl __sys_nerr(void);
_ACRTIMP int __cdecl ___mb_cur_max_l_func(_locale_t);
_ACRTIMP double __cdecl _strtod_l(const char*, char**, _locale_t);
_ACRTIMP float __cdecl _strtof_l(const char*, char**, _locale_t);
_ACRTIMP errno_t __cdecl _dupenv_s(char** value, size_t* length, const char* name);
_ACRTIMP errno_t __cdecl _wdupenv_s(wchar_t** value, size_t* length, const wchar_t* name);
_ACRTIMP unsigned int __cdecl _set_abort_behavior(unsigned int flags, unsigned int mask);
#ifdef __cplusplus
}
#endif
#ifndef MB_CUR_MAX
#define MB_CUR_MAX ___mb_cur_max_func()
#endif
#ifndef _sys_nerr
#define _sys_nerr (*__sys_nerr())
#endif

#endif
