// ProductStructureError: the one vocabulary of bad input for the document, its readers
// and the veltrane command. A message says what is wrong and where: the origin (a file's
// path, "the sample", a pipe), then the line and column where the input has them, then
// which object or id, then what. Every message of bad input is built here, so that all
// of them read alike. Stateless; thread-safe.
//
//   throw ProductStructureError::At(origin, "unknown id " + PSText::Quoted(id));
//   throw ProductStructureError::At(origin, line, column, "malformed JSON: ...");
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class ProductStructureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // "origin: what".
  static ProductStructureError At(const std::string& origin, const std::string& what);
  // "origin:line:column: what" (both counted from 1).
  static ProductStructureError At(const std::string& origin, std::uint64_t line,
                                  std::uint64_t column, const std::string& what);
  // "origin:line: what", for input that has lines but no column worth naming.
  static ProductStructureError AtLine(const std::string& origin, std::uint64_t line,
                                      const std::string& what);
};

// True for a byte that a terminal or a layout would obey as a control (C0 and DEL): the
// one test of the readers' and the writers' checks of names and of what they quote.
constexpr bool PSIsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
