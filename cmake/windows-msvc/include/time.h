// What wine's time.h lacks: struct timespec and timespec_get, the _s conversions in
// their standard names (they forward to the 64-bit exports) and _strftime_l.
#ifndef VELTRANE_MSVC_SHIM_TIME_H
#define VELTRANE_MSVC_SHIM_TIME_H

#include_next <time.h>

#ifdef __cplusplus
extern "C" {
#endif
#ifndef _CRT_NO_TIME_T
struct timespec {
  time_t tv_sec;
  long tv_nsec;
};
#endif
#ifndef TIME_UTC
#define TIME_UTC 1
#endif
_ACRTIMP int __cdecl _timespec64_get(struct timespec*, int);
static inline int __cdecl timespec_get(struct timespec* ts, int base) {
  return _timespec64_get(ts, base);
}
_ACRTIMP errno_t __cdecl _gmtime64_s(struct tm*, const __time64_t*);
static inline errno_t __cdecl localtime_s(struct tm* out, const time_t* t) {
  return _localtime64_s(out, t);
}
static inline errno_t __cdecl gmtime_s(struct tm* out, const time_t* t) {
  return _gmtime64_s(out, t);
}
_ACRTIMP size_t __cdecl _strftime_l(char*, size_t, const char*, const struct tm*, _locale_t);
#ifdef __cplusplus
}
#endif

#endif
