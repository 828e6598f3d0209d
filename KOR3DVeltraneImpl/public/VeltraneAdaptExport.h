// Export macro of the adapter library (VeltraneAdapt). Only what carries it is
// exported; the build hides everything else.
#pragma once

#if defined(_WIN32)
#if defined(VeltraneAdapt_BUILDING)
#define VELTRANE_ADAPT_API __declspec(dllexport)
#else
#define VELTRANE_ADAPT_API __declspec(dllimport)
#endif
#else
#define VELTRANE_ADAPT_API __attribute__((visibility("default")))
#endif
