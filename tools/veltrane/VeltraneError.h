// VeltraneError: a failure of the veltrane command, with the exit code it ends with.
#pragma once

#include <stdexcept>
#include <string>

#include "KORTypes.h"

class VeltraneError : public std::runtime_error {
 public:
  // Bad input (a file, an id or a value given by the user).
  static constexpr int kBadInput = 2;
  // The command or the modules it loads could not do what was asked.
  static constexpr int kFailure = 1;

  VeltraneError(int code, const std::string& what) : std::runtime_error(what), _code(code) {}
  // An adapter that refused what the command needs, a failure: "\"ID\": OPERATION answered
  // CODE", id the object asked.
  static VeltraneError Refused(const std::string& id, const std::string& operation, HRESULT code);

  int Code() const noexcept { return _code; }

 private:
  int _code;
};
