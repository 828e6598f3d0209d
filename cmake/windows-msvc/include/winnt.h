// wine's winnt.h declares _InterlockedCompareExchange128 and then defines a static
// inline function of that name, which clang has as a builtin of the Microsoft target:
// keep wine's definition under another name so that the builtin stays the one in use.
#ifndef VELTRANE_MSVC_SHIM_WINNT_H
#define VELTRANE_MSVC_SHIM_WINNT_H

#define _InterlockedCompareExchange128 veltrane_wine_InterlockedCompareExchange128
#include_next <winnt.h>
#undef _InterlockedCompareExchange128

#endif
