// What wine's math.h lacks for libc++'s <cmath>: a few ucrtbase functions that it does
// not declare, and the long double forms, which in the Microsoft ABI have the layout of
// double and forward to the double functions. libc++'s math.h includes this one with
// #include_next, so it must come after libc++'s headers in the search path.
#ifndef VELTRANE_MSVC_SHIM_MATH_H
#define VELTRANE_MSVC_SHIM_MATH_H

#include_next <math.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP double __cdecl erfc(double);
_ACRTIMP float __cdecl erfcf(float);
_ACRTIMP double __cdecl fma(double, double, double);
_ACRTIMP float __cdecl fmaf(float, float, float);
_ACRTIMP double __cdecl nan(const char*);
_ACRTIMP float __cdecl nanf(const char*);
_ACRTIMP double __cdecl nexttoward(double, long double);
_ACRTIMP float __cdecl nexttowardf(float, long double);
_ACRTIMP float __cdecl nextafterf(float, float);
_ACRTIMP float __cdecl nearbyintf(float);
_ACRTIMP float __cdecl remainderf(float, float);

static inline long double frexpl(long double x, int* e) { return frexp((double)x, e); }
static inline long double ldexpl(long double x, int e) { return ldexp((double)x, e); }
static inline long double modfl(long double x, long double* i) {
  double whole;
  double fraction = modf((double)x, &whole);
  *i = whole;
  return fraction;
}
static inline long double fmal(long double x, long double y, long double z) {
  return fma((double)x, (double)y, (double)z);
}
static inline long double nanl(const char* tag) { return nan(tag); }
static inline long double nexttowardl(long double x, long double y) {
  return nextafter((double)x, (double)y);
}
static inline long double remquol(long double x, long double y, int* q) {
  return remquo((double)x, (double)y, q);
}
static inline long double scalbnl(long double x, int e) { return scalbn((double)x, e); }
static inline long double scalblnl(long double x, long e) { return scalbln((double)x, e); }
static inline int ilogbl(long double x) { return ilogb((double)x); }
static inline long lrintl(long double x) { return lrint((double)x); }
static inline long lroundl(long double x) { return lround((double)x); }
static inline long long llrintl(long double x) { return llrint((double)x); }
static inline long long llroundl(long double x) { return llround((double)x); }
#define VELTRANE_LD1(name) \
  static inline long double name##l(long double x) { return name((double)x); }
#define VELTRANE_LD2(name)                                          \
  static inline long double name##l(long double x, long double y) { \
    return name((double)x, (double)y);                              \
  }
// The invocations end in no semicolon, which clang-format cannot lay out as
// declarations: it indents each line deeper than the one before.
// clang-format off
VELTRANE_LD1(acos) VELTRANE_LD1(asin) VELTRANE_LD1(atan) VELTRANE_LD1(cos) VELTRANE_LD1(sin)
VELTRANE_LD1(tan) VELTRANE_LD1(cosh) VELTRANE_LD1(sinh) VELTRANE_LD1(tanh) VELTRANE_LD1(exp)
VELTRANE_LD1(log) VELTRANE_LD1(log10) VELTRANE_LD1(sqrt) VELTRANE_LD1(ceil) VELTRANE_LD1(floor)
VELTRANE_LD1(fabs) VELTRANE_LD1(acosh) VELTRANE_LD1(asinh) VELTRANE_LD1(atanh) VELTRANE_LD1(cbrt)
VELTRANE_LD1(erf) VELTRANE_LD1(erfc) VELTRANE_LD1(exp2) VELTRANE_LD1(expm1) VELTRANE_LD1(lgamma)
VELTRANE_LD1(log1p) VELTRANE_LD1(log2) VELTRANE_LD1(logb) VELTRANE_LD1(nearbyint)
VELTRANE_LD1(rint) VELTRANE_LD1(round) VELTRANE_LD1(tgamma) VELTRANE_LD1(trunc)
VELTRANE_LD2(atan2) VELTRANE_LD2(fmod) VELTRANE_LD2(pow) VELTRANE_LD2(copysign)
VELTRANE_LD2(fdim) VELTRANE_LD2(fmax) VELTRANE_LD2(fmin) VELTRANE_LD2(hypot)
VELTRANE_LD2(nextafter) VELTRANE_LD2(remainder)
#undef VELTRANE_LD1
#undef VELTRANE_LD2
// clang-format on
#ifdef __cplusplus
}
#endif

#endif
