// Export macro of the in-memory stand-in of the host (KORHostStandIn). Everything not
// marked with it stays hidden: the build sets default visibility to hidden.
#pragma once

#if defined(_WIN32)
#if defined(KORHostStandIn_BUILDING)
#define KOR_STANDIN_API __declspec(dllexport)
#else
#define KOR_STANDIN_API __declspec(dllimport)
#endif
#else
#define KOR_STANDIN_API __attribute__((visibility("default")))
#endif
