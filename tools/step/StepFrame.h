// StepFrame: the frame of a STEP exchange file: the magic "ISO-10303-21;" first (after a
// UTF-8 byte-order mark and blanks; in any case of letters), the end marker
// "END-ISO-10303-21;" last, followed by nothing but blanks, NUL padding, comments and a
// DOS end-of-file byte (0x1A). A file that breaks the frame is refused with a plain
// message, as not a STEP file, truncated, or with text after its end. Also the bound of
// every token. Stateless.
#pragma once

#include <cstddef>
#include <string>

#include "StepFileBytes.h"

class StepFrame {
 public:
  // The longest token (a string with its quotes, a comment, a number, a keyword) that a
  // STEP file may hold: Open CASCADE's parser cannot grow its buffer beyond that, and our
  // own scanner keeps to the same bound.
  static constexpr std::size_t kLongestToken = 16382;

  // Where the magic starts, after the byte-order mark; throws ProductStructureError
  // naming origin when the bytes do not start as a STEP file does. after is set to the
  // offset after the magic.
  static std::size_t Start(const StepFileBytes& bytes, const std::string& origin,
                           std::size_t& after);
  // Throws ProductStructureError naming origin when anything but blanks, NUL padding,
  // comments and DOS end-of-file bytes follows offset, the end of the end marker. The
  // holes of a sparse file are skipped, not read; the bytes read are let go as they pass.
  static void CheckAfterEnd(const StepFileBytes& bytes, std::size_t offset,
                            const std::string& origin);

  // The message of a file that ends before its end marker.
  static std::string Truncated();
};
