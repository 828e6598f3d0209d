/*
 * Joins origin, position and text into one message and returns the exception by value; nothing is
 * raised until the caller throws it.
 */
#include "PSError.h"

ProductStructureError ProductStructureError::At(const std::string& origin,
                                                const std::string& what) {
  return ProductStructureError(origin + ": " + what);
}

ProductStructureError ProductStructureError::At(const std::string& origin, std::uint64_t line,
                                                std::uint64_t column, const std::string& what) {
  return ProductStructureError(origin + ":" + std::to_string(line) + ":" + std::to_string(column) +
                               ": " + what);
}

ProductStructureError ProductStructureError::AtLine(const std::string& origin, std::uint64_t line,
                                                    const std::string& what) {
  return ProductStructureError(origin + ":" + std::to_string(line) + ": " + what);
}
