/*
 * Holds two process-wide hooks, both null at start and replaced atomically. The meta-object hook
 * is loaded once into a local, so clearing it cannot come between the test and the call.
 */
#include "KORHostFaultHook.h"

#include <atomic>

KORHostFaults::Internal::CallHookSlot KORHostFaults::Internal::g_callHook{{nullptr}};

namespace {

std::atomic<KORHostFaults::MetaObjectHook> g_metaObjectHook{nullptr};

}  // namespace

void KORHostFaults::SetCallHook(CallHook hook) {
  Internal::g_callHook.hook.store(hook, std::memory_order_release);
}

void KORHostFaults::SetMetaObjectHook(MetaObjectHook hook) {
  g_metaObjectHook.store(hook, std::memory_order_release);
}

void KORHostFaults::Internal::MetaObjectRequested(const char* className) {
  if (MetaObjectHook hook = g_metaObjectHook.load(std::memory_order_acquire)) hook(className);
}
