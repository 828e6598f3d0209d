// Two differences of wine's winbase.h from what libc++'s filesystem library expects:
// the member of FILE_DISPOSITION_INFO is declared before DeleteFile becomes a macro, so
// it keeps its plain name while every use of it is renamed; and a newer symbolic-link
// flag is missing.
#ifndef VELTRANE_MSVC_SHIM_WINBASE_H
#define VELTRANE_MSVC_SHIM_WINBASE_H

#ifdef UNICODE
#define DeleteFile DeleteFileW
#else
#define DeleteFile DeleteFileA
#endif
#include_next <winbase.h>

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif

#endif
