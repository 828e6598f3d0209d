// The host's error: the C++ exception that the host raises when an empty handle is
// dereferenced (ThrowErrorNullVar) or when a host call fails hard. Library code never
// catches it; it passes through to the host's caller. Its base is the platform's
// std::exception (the runtime's, in the Microsoft ABI); its message is a host string.
#pragma once

#include <exception>

#include "KORHostExport.h"
#include "KORUnicodeString.h"

class KOR_HOST_API KORHostError : public std::exception {
 public:
  explicit KORHostError(const char* message);
  ~KORHostError() noexcept override;
  const char* what() const noexcept override;

 private:
  KORString _message;
};

// Raises KORHostError for the dereference of an empty handle of the named interface.
[[noreturn]] KOR_HOST_API void ThrowErrorNullVar(const char* interfaceName);
