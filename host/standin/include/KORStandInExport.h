// Export macros of the in-memory stand-in of the host (KORHostStandIn). Everything not
// marked stays hidden: the build sets default visibility to hidden.
//
// KOR_STANDIN_API marks each exported function and member function. The stand-in's
// classes are not exported as a whole on Windows: a class exported as a whole exports
// its inline members too, and those may take and return std::string and the like, which
// a caller compiles with its own standard library and which must not cross the DLL's
// exports. KOR_STANDIN_CLASS marks the classes, for what ELF needs of a class beyond its
// members (its type information, for the caller's casts and sanitizers); it is empty on
// Windows.
#pragma once

#if defined(_WIN32)
#if defined(KORHostStandIn_BUILDING)
#define KOR_STANDIN_API __declspec(dllexport)
#else
#define KOR_STANDIN_API __declspec(dllimport)
#endif
#define KOR_STANDIN_CLASS
#else
#define KOR_STANDIN_API __attribute__((visibility("default")))
#define KOR_STANDIN_CLASS __attribute__((visibility("default")))
#endif
