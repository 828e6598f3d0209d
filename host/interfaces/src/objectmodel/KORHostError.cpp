#include "KORHostError.h"

#include <utility>

KORHostError::KORHostError(std::string message) : _message(std::move(message)) {}
KORHostError::~KORHostError() noexcept = default;
const char* KORHostError::what() const noexcept { return _message.c_str(); }

void ThrowErrorNullVar(const char* interfaceName) {
  throw KORHostError(std::string("null handle of ") + (interfaceName ? interfaceName : "?") +
                     " dereferenced");
}
