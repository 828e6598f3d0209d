// The entry hook of every host operation, for the host's own sources (the object model
// here and the in-memory session behind it); modules never see it.
//
// Every host operation that a library may call enters through Enter with its name.
// Until a hook is installed Enter costs one atomic load and answers S_OK; the session's
// fault plan installs its hook while a test traces host calls, and that hook counts,
// traces, plans failures and raises the host error. The hooks must stay valid as long
// as they are installed. Thread-safe.
#pragma once

#include "KORTypes.h"

namespace KORHostFaults {

// Called on entry of every host operation. Answers the installed hook's code (which
// may raise KORHostError), else S_OK.
KOR_HOST_API HRESULT Enter(const char* operation);

// What Enter hands each operation's name to.
typedef HRESULT (*CallHook)(const char* operation);
// Installs hook (null: none); the one installed before is dropped.
KOR_HOST_API void SetCallHook(CallHook hook);

// What each request for a meta-class (vrk::internal::fct_RetrieveMetaObject) is told
// first, before the object-model guard is taken.
typedef void (*MetaObjectHook)(const char* className);
KOR_HOST_API void SetMetaObjectHook(MetaObjectHook hook);

namespace Internal {
// Hands a meta-class request to the installed hook.
void MetaObjectRequested(const char* className);
}  // namespace Internal

}  // namespace KORHostFaults
