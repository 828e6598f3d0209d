// StepStringDecoder: the text of a string of a STEP exchange file, as UTF-8, from the
// bytes between its quotes, with its directives decoded as Open CASCADE's reader decodes
// them, so that both readers name a product alike:
//   ''                   a quote
//   \\                   a backslash
//   \X\hh               a code point of ISO 8859-1
//   \X2\hhhh...\X0\     UTF-16 (surrogate pairs joined)
//   \X4\hhhhhhhh...\X0\ UCS-4
//   \S\c                the character c + 128 of ISO 8859-1
//   \P?\                a code page, which changes nothing here
//   \N\ and \T\         a line feed, a tab
// The line breaks of a string written on several lines are not part of it. A malformed
// directive stays as it is written; a code point that is none (a lone surrogate, one
// beyond U+10FFFF, NUL) is left out. Stateless.
#pragma once

#include <cstddef>
#include <string>

class StepStringDecoder {
 public:
  static std::string Decode(const char* text, std::size_t length);
};
