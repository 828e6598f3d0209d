// Fault plans and call tracing of the host. Every host operation that a library may
// call enters the host's entry hook first with its name; while tracing is on, this plan
// counts and traces each call, makes the planned operations fail and raises the host
// error at the planned call. The test kit plans failures through it. Until a test
// switches tracing on, a host call costs one atomic load. Thread-safe.
#pragma once

#include <string>

#include "KORStandInExport.h"
#include "KORTypes.h"
#include "KORUnicodeString.h"

namespace KORHostFaults {

// Switches counting, tracing and the plans below on or off (off by default).
KOR_STANDIN_API void SetTracing(bool on);
// The named operation fails with code on each later call (until Clear).
KOR_STANDIN_API void FailOperation(const char* operation, HRESULT code);
// Raise the host error at the k-th host call from now (k >= 1); 0 plans nothing.
KOR_STANDIN_API void RaiseAtCall(long k);
// Host calls since the last Clear or RaiseAtCall.
KOR_STANDIN_API long CallCount();
// Whether the planned error has been raised since it was planned.
KOR_STANDIN_API bool Raised();
// How often the named operation was entered since the last Clear.
KOR_STANDIN_API long CallsOf(const char* operation);
// The names of the calls since the last Clear, one per line: as the host's string, and
// as a std::string.
KOR_STANDIN_API KORString CallTraceString();
inline std::string CallTrace() { return CallTraceString().Text(); }
// The base types that the client core's FindBaseEntity was asked for on a component
// that is no kind of them (it then finds no entity) since the last Clear, while tracing,
// one per line: what a caller names wrongly, for a message that says so.
KOR_STANDIN_API KORString MissedBaseTypesString();
inline std::string MissedBaseTypes() { return MissedBaseTypesString().Text(); }
// Forgets every plan, count and trace.
KOR_STANDIN_API void Clear();

// How often vrk::internal::fct_RetrieveMetaObject was asked for the named class.
KOR_STANDIN_API long MetaObjectRequests(const char* className);
// Makes each meta-class request wait this long before it takes the object-model guard,
// so that a test can make concurrent first uses overlap.
KOR_STANDIN_API void SetMetaObjectDelay(int milliseconds);

}  // namespace KORHostFaults
