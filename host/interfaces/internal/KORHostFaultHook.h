// The entry hook of every host operation, for the host's own sources (the object model
// here and the in-memory session behind it); modules never see it.
//
// Every host operation that a library may call enters through Enter with its name.
// Until a hook is installed Enter is inline: one load and one branch that is always
// taken the same way, and it answers S_OK. The session's fault plan installs its hook
// while a test traces host calls, and that hook counts, traces, plans failures and
// raises the host error. The hooks must stay valid as long as they are installed.
// Thread-safe.
#pragma once

#include <atomic>

#include "KORTypes.h"

namespace KORHostFaults {

// What Enter hands each operation's name to.
typedef HRESULT (*CallHook)(const char* operation);

namespace Internal {
// Where the installed call hook is kept (null: none); set through SetCallHook. A type
// of the host's, so that the export names no type of the standard library.
struct CallHookSlot {
  std::atomic<CallHook> hook;
};
extern KOR_HOST_API CallHookSlot g_callHook;
}  // namespace Internal

// Called on entry of every host operation. Answers the installed hook's code (which
// may raise KORHostError), else S_OK.
inline HRESULT Enter(const char* operation) {
  const CallHook hook = Internal::g_callHook.hook.load(std::memory_order_acquire);
  return hook ? hook(operation) : S_OK;
}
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
