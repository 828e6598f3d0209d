// Process services of the host: environment, creation of named components, fatal stop.
#pragma once

#include "KORTypes.h"

class KORBaseUnknown;

// The value of an environment variable, or null when it is not defined.
KOR_HOST_API const char* KORGetEnv(const char* name);

// Creates the component registered under name and queries it for iid into *out (one
// reference for the caller). E_FAIL when no such component is registered, the query's
// code when it does not support iid.
KOR_HOST_API HRESULT KORInstantiateComponent(const char* name, const IID& iid, void** out);

// Factory of a named component: returns a new object with one reference.
typedef KORBaseUnknown* (*KORComponentFactory)();
// Registers a factory for KORInstantiateComponent; a later registration of the same
// name replaces the earlier one.
KOR_HOST_API void KORRegisterComponentFactory(const char* name, KORComponentFactory factory);
KOR_HOST_API void KORUnregisterComponentFactory(const char* name);

// Writes the message and the non-null details with the source position to stderr and
// stops the process with exit code 3. Does not return.
[[noreturn]] KOR_HOST_API void KORFatalError(const char* message, const char* detail1,
                                             const char* detail2, const char* detail3,
                                             const char* file, int line);
