// Fault injection and call tracing of the host. Every host operation that a library
// may call enters here first with its name; the test kit plans failures through it.
// Until a test switches tracing on, Enter does nothing but one relaxed atomic load.
#pragma once

#include <string>

#include "KORTypes.h"

namespace KORHostFaults {

// Called on entry of every host operation. Raises KORHostError when this is the
// planned k-th call; returns the failure code planned for the operation, else S_OK.
KOR_HOST_API HRESULT Enter(const char* operation);

// Switches counting, tracing and the plans below on or off (off by default).
KOR_HOST_API void SetTracing(bool on);
// The named operation fails with code on each later call (until Clear).
KOR_HOST_API void FailOperation(const char* operation, HRESULT code);
// Raise the host error at the k-th host call from now (k >= 1); 0 plans nothing.
KOR_HOST_API void RaiseAtCall(long k);
// Host calls since the last Clear or RaiseAtCall.
KOR_HOST_API long CallCount();
// Whether the planned error has been raised since it was planned.
KOR_HOST_API bool Raised();
// How often the named operation was entered since the last Clear.
KOR_HOST_API long CallsOf(const char* operation);
// The names of the calls since the last Clear, one per line.
KOR_HOST_API std::string CallTrace();
// Forgets every plan, count and trace.
KOR_HOST_API void Clear();

// How often vrk::internal::fct_RetrieveMetaObject was asked for the named class.
KOR_HOST_API long MetaObjectRequests(const char* className);
// Makes each meta-class request wait this long before it takes the object-model guard,
// so that a test can make concurrent first uses overlap.
KOR_HOST_API void SetMetaObjectDelay(int milliseconds);

}  // namespace KORHostFaults
