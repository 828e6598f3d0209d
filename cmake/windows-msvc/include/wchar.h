// The ucrtbase functions that wine's wchar.h does not declare and libc++ calls.
#ifndef VELTRANE_MSVC_SHIM_WCHAR_H
#define VELTRANE_MSVC_SHIM_WCHAR_H

#include_next <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif
// Gives these functions C linkage, so that calls bind to the undecorated export names; the _l
// forms take their locale as an argument instead of using the current one.
_ACRTIMP errno_t __cdecl wcrtomb_s(size_t*, char*, size_t, wchar_t, mbstate_t*);
_ACRTIMP int __cdecl _iswcntrl_l(wint_t, _locale_t);
_ACRTIMP int __cdecl _iswxdigit_l(wint_t, _locale_t);
_ACRTIMP float __cdecl _wcstof_l(const wchar_t*, wchar_t**, _locale_t);
_ACRTIMP double __cdecl _wcstod_l(const wchar_t*, wchar_t**, _locale_t);
// Returns double, which has long double's layout in this ABI.
_ACRTIMP double __cdecl _wcstold_l(const wchar_t*, wchar_t**, _locale_t);
_ACRTIMP long double __cdecl wcstold(const wchar_t*, wchar_t**);
#ifdef __cplusplus
}
#endif

#endif
