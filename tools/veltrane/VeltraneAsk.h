// VeltraneAsk: how the commands put a question to an object's adapter. The object is
// queried for Interface; without it the answer is E_NOINTERFACE and ask is not called;
// with it, ask gets the interface and its result code is the answer. The interface is held
// in a handle until ask returns, however it returns (a host error passes through it).
//
//   const HRESULT code = VeltraneAsk<KORIPLMProducts>(
//       product, [&](KORIPLMProducts& products) { return products.Count(count); });
//
// object is lent; ask must not keep the interface past its return.
#pragma once

#include <utility>

#include "KORBaseUnknown_var.h"

template <class Interface, class Ask>
HRESULT VeltraneAsk(KORBaseUnknown* object, Ask&& ask) {
  const KORVar<Interface> held(object);
  if (!held) return E_NOINTERFACE;
  return std::forward<Ask>(ask)(*held.Get());
}
