/*
 * Builds the error for a refused call: quoted id, operation and named result code, ending with
 * kFailure.
 */
#include "VeltraneError.h"

#include "VeltraneFormat.h"

VeltraneError VeltraneError::Refused(const std::string& id, const std::string& operation,
                                     HRESULT code) {
  return VeltraneError(kFailure, VeltraneFormat::Quoted(id) + ": " + operation + " answered " +
                                     VeltraneFormat::Code(code));
}
