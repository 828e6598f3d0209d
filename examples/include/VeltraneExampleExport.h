// Export macro of the example module (VeltraneExample).
#pragma once

#if defined(_WIN32)
#if defined(VeltraneExample_BUILDING)
#define VELTRANE_EXAMPLE_API __declspec(dllexport)
#else
#define VELTRANE_EXAMPLE_API __declspec(dllimport)
#endif
#else
#define VELTRANE_EXAMPLE_API __attribute__((visibility("default")))
#endif
