// The stack-protection cookie: a per-image value, mixed at start-up from values that
// differ per process, and the check that stops the process when a frame's copy of it
// was overwritten.
#include <windows.h>

#include <intrin.h>

extern "C" {

// The compiler's default, recognised by the start-up code as not yet initialised.
constexpr UINT_PTR kDefaultCookie = 0x00002B992DDFA232ull;
UINT_PTR __security_cookie = kDefaultCookie;
UINT_PTR __security_cookie_complement = ~kDefaultCookie;

void __cdecl __security_init_cookie(void) {
  if (__security_cookie != kDefaultCookie) return;
  FILETIME time = {};
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter = {};
  QueryPerformanceCounter(&counter);
  UINT_PTR cookie = (static_cast<UINT_PTR>(time.dwHighDateTime) << 32) ^ time.dwLowDateTime;
  cookie ^= GetCurrentThreadId() ^ (static_cast<UINT_PTR>(GetCurrentProcessId()) << 16);
  cookie ^= static_cast<UINT_PTR>(counter.QuadPart) << 24 ^ static_cast<UINT_PTR>(counter.QuadPart);
  cookie ^= reinterpret_cast<UINT_PTR>(&cookie);
  cookie &= 0x0000FFFFFFFFFFFFull;
  if (cookie == kDefaultCookie) ++cookie;
  __security_cookie = cookie;
  __security_cookie_complement = ~cookie;
}

void __cdecl __security_check_cookie(UINT_PTR cookie) {
  if (cookie != __security_cookie) __fastfail(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
}
}
