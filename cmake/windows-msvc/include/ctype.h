// The locale-taking classifications and the classification table that wine's ctype.h
// does not declare (ucrtbase exports them).
#ifndef VELTRANE_MSVC_SHIM_CTYPE_H
#define VELTRANE_MSVC_SHIM_CTYPE_H

#include_next <ctype.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int __cdecl _isalnum_l(int, _locale_t);
_ACRTIMP int __cdecl _isalpha_l(int, _locale_t);
_ACRTIMP int __cdecl _iscntrl_l(int, _locale_t);
_ACRTIMP int __cdecl _isdigit_l(int, _locale_t);
_ACRTIMP int __cdecl _isgraph_l(int, _locale_t);
_ACRTIMP int __cdecl _islower_l(int, _locale_t);
_ACRTIMP int __cdecl _ispunct_l(int, _locale_t);
_ACRTIMP int __cdecl _isupper_l(int, _locale_t);
_ACRTIMP int __cdecl _isxdigit_l(int, _locale_t);
_ACRTIMP const unsigned short* __cdecl __pctype_func(void);
_ACRTIMP int __cdecl _iswcntrl_l(wint_t, _locale_t);
_ACRTIMP int __cdecl _iswxdigit_l(wint_t, _locale_t);
#ifdef __cplusplus
}
#endif

#endif
