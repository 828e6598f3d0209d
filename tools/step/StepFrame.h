// StepFrame: the frame of a STEP exchange file, checked before Open CASCADE parses it:
// the magic "ISO-10303-21;" first (after a UTF-8 byte-order mark and blanks) and the end
// marker "END-ISO-10303-21;" last (before blanks, NUL padding and comments). The parser
// reads anything and used to fail badly on a file cut short, so a file that breaks the
// frame is refused with a plain message. Also what the parser cannot take within the frame
// and cannot tell clearly: a token longer than its buffer. Stateless.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

class StepFrame {
 public:
  // The file at path: throws ProductStructureError naming path when it cannot be opened,
  // is a directory, is not a STEP file or is truncated. Returns the number of bytes that
  // the parser must be given the file without: 3 for a byte-order mark (which it would
  // take for a token of the file), otherwise 0.
  static std::size_t Check(const std::string& path);
  // The same rule for a whole file held in memory; origin names it in messages.
  static std::size_t CheckText(const std::string& text, const std::string& origin);

  // The longest token (a string with its quotes, a comment, a number, a keyword) that Open
  // CASCADE's parser reads: its scanner cannot grow its buffer beyond that.
  static constexpr std::size_t kLongestToken = 16382;
  // The line, counted from 1, where the first token longer than kLongestToken starts in
  // the text that in gives; 0 when there is none.
  static std::size_t LineOfLongToken(std::istream& in);
};
