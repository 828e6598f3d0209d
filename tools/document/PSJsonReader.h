// PSJsonReader: reads a product structure from the command's JSON file format
// (docs/product-structure-format.md) into a plain ProductStructure.
//
// The reader checks the form of the file: that it is JSON, that its format field names
// this format, and that every member has the expected JSON type. Whether the ids hang
// together (unknown fathers, cycles, ...) is PSChecker's matter. Stateless; safe to call
// from several threads.
#pragma once

#include <string>

#include "ProductStructure.h"

class PSJsonReader {
 public:
  // The value of the format field that this reader accepts.
  static const char* const kFormat;

  // Parses text; origin names the input in messages (a file name, or "<sample>").
  // Throws ProductStructureError saying what is wrong and where: the line and column
  // for malformed JSON, the member's path and the object's id otherwise.
  static ProductStructure Read(const std::string& text, const std::string& origin);
};
