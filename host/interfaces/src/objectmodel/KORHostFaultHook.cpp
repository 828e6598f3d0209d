#include "KORHostFaultHook.h"

#include <atomic>

namespace {

std::atomic<KORHostFaults::CallHook> g_callHook{nullptr};
std::atomic<KORHostFaults::MetaObjectHook> g_metaObjectHook{nullptr};

}  // namespace

HRESULT KORHostFaults::Enter(const char* operation) {
  CallHook hook = g_callHook.load(std::memory_order_acquire);
  return hook ? hook(operation) : S_OK;
}

void KORHostFaults::SetCallHook(CallHook hook) {
  g_callHook.store(hook, std::memory_order_release);
}

void KORHostFaults::SetMetaObjectHook(MetaObjectHook hook) {
  g_metaObjectHook.store(hook, std::memory_order_release);
}

void KORHostFaults::Internal::MetaObjectRequested(const char* className) {
  if (MetaObjectHook hook = g_metaObjectHook.load(std::memory_order_acquire)) hook(className);
}
