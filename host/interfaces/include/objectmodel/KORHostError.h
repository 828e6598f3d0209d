// The host's error: the C++ exception that the host raises when an empty handle is
// dereferenced (ThrowErrorNullVar) or when a host call fails hard. Library code never
// catches it; it passes through to the host's caller. Its base is the platform's
// std::exception (the runtime's, in the Microsoft ABI); its message is a host string.
#pragma once

#include <exception>

#include "KORHostExport.h"
#include "KORUnicodeString.h"

// The base must be std::exception: a host catches the host error as the runtime's
// exception. Its layout and its virtual table are the C++ runtime's (vcruntime's in the
// Microsoft ABI), the same in every image whatever standard library built it, so the
// Microsoft compiler's warning about a base class without a DLL interface (C4275)
// does not apply to it.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4275)
#endif
class KOR_HOST_API KORHostError : public std::exception {
 public:
  explicit KORHostError(const char* message);
  ~KORHostError() noexcept override;
  const char* what() const noexcept override;

 private:
  KORString _message;
};
#if defined(_MSC_VER)
#pragma warning(pop)
#endif

// Raises KORHostError for the dereference of an empty handle of the named interface.
[[noreturn]] KOR_HOST_API void ThrowErrorNullVar(const char* interfaceName);
