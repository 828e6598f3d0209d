// Export macro of the host library (KORHost). Everything not marked with it stays
// hidden: the build sets default visibility to hidden on every platform.
#pragma once

#if defined(_WIN32)
#if defined(KORHost_BUILDING)
#define KOR_HOST_API __declspec(dllexport)
#else
#define KOR_HOST_API __declspec(dllimport)
#endif
#else
#define KOR_HOST_API __attribute__((visibility("default")))
#endif
