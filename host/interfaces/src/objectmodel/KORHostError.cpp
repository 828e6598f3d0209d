/*
 * Carries a message as an exception and raises it for a dereferenced null handle, showing a
 * missing interface name as "?".
 */
#include "KORHostError.h"

#include <string>

KORHostError::KORHostError(const char* message) : _message(message) {}
KORHostError::~KORHostError() noexcept = default;
const char* KORHostError::what() const noexcept { return _message.CastToCharPtr(); }

void ThrowErrorNullVar(const char* interfaceName) {
  const std::string message =
      std::string("null handle of ") + (interfaceName ? interfaceName : "?") + " dereferenced";
  throw KORHostError(message.c_str());
}
