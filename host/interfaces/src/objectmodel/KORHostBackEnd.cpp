/*
 * Keeps one process-wide back end pointer; release and acquire ordering lets readers see
 * everything written before Install.
 */
#include "KORHostBackEnd.h"

#include <atomic>

namespace {
std::atomic<KORHostBackEnd*> g_backEnd{nullptr};
}  // namespace

void KORHostBackEnd::Install(KORHostBackEnd* backEnd) noexcept {
  g_backEnd.store(backEnd, std::memory_order_release);
}

KORHostBackEnd* KORHostBackEnd::Installed() noexcept {
  return g_backEnd.load(std::memory_order_acquire);
}
