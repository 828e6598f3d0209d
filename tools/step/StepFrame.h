// StepFrame: the frame of a STEP exchange file, checked before Open CASCADE parses it:
// the magic "ISO-10303-21;" first (after a byte-order mark and blanks) and the end marker
// "END-ISO-10303-21;" last. The parser reads anything and used to fail badly on a file cut
// short, so a file that breaks the frame is refused with a plain message. Stateless.
#pragma once

#include <string>

class StepFrame {
 public:
  // The file at path: throws ProductStructureError naming path when it cannot be opened,
  // is a directory, is not a STEP file or is truncated.
  static void Check(const std::string& path);
  // The same rule for a whole file held in memory; origin names it in messages.
  static void CheckText(const std::string& text, const std::string& origin);
};
