/*
 * Builds a component's KORComponentCore inside the component's own _state buffer and passes the
 * public calls on to it, so that a component needs no second allocation for its state.
 */
#include "KORComponent.h"

#include <new>

#include "KORComponentCore.h"

KORComponent* KORComponent::Create(const char* type) { return new KORComponent(type); }

KORComponent::KORComponent(const char* type) {
  KORComponentCore::Bind(this, new (_state) KORComponentCore(type));
}

KORComponent::~KORComponent() {
  KORComponentCore* core = KORComponentCore::Of(this);
  // Unbound first: from here on KORQueryComponent finds no core on the dying object and answers
  // E_NOINTERFACE. The core was made by placement new, hence the explicit destructor call.
  KORComponentCore::Bind(this, nullptr);
  core->~KORComponentCore();
}

const KORString& KORComponent::TypeName() const noexcept {
  return KORComponentCore::Of(this)->Type();
}

unsigned long KORComponent::RefCount() const noexcept {
  return KORComponentCore::Of(this)->RefCount();
}

void KORComponent::RemoveInterface(const IID& iid) { KORComponentCore::Of(this)->Remove(iid); }

void KORComponent::RestoreInterface(const IID& iid) { KORComponentCore::Of(this)->Restore(iid); }

KORListVal<IID> KORComponent::Interfaces() const {
  return KORComponentCore::Of(this)->Interfaces();
}
