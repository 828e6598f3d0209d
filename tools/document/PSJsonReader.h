// PSJsonReader: reads a product structure from the command's JSON file format
// (docs/product-structure-format.md) into a plain ProductStructure.
//
// The reader checks the form of the file: that it is JSON, that its format field names
// this format, that it holds the members that the document's description
// (ProductStructure.h) lists and no others, each of the expected JSON type and passing
// its member's check. Whether the ids hang together (unknown fathers, cycles, ...) and
// whether a type may be given to an object at all are PSChecker's matter.
//
// It reads in one pass over the input, holding one object of the four lists at a time
// as JSON (and, read into a sink, none of them once handed over), so that time and memory grow with
// the size of the file and the document alone (a value that no check reads, such as an unknown
// member's, is dropped as it is parsed); values nest at most kMaxNesting deep, a string or a number
// holds at most kMaxToken bytes, and so does a run of whitespace, literals and brackets between two
// of them. Stateless; safe to call from several
// threads (on different inputs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "PSInput.h"
#include "PSObjectSink.h"
#include "ProductStructure.h"

class PSJsonReader {
 public:
  // The value of the format field that this reader accepts.
  static const char* const kFormat;
  // The deepest nesting of arrays and objects accepted (the format needs five).
  static constexpr std::size_t kMaxNesting = 64;
  // The most bytes that one string or number may hold (16 MiB), so that an endless one
  // from a pipe ends the reading before the whole input's bound.
  static constexpr std::size_t kMaxToken = std::size_t{16} << 20;

  // Called now and then while reading, with the bytes read and the input's size (0 when
  // it is unknown: a pipe).
  using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

  // Parses text; origin names the input in messages (a file name, or "<sample>").
  // Throws ProductStructureError saying what is wrong and where: the line and column
  // for malformed JSON, the member's path and the object's id otherwise.
  static ProductStructure Read(const std::string& text, const std::string& origin);
  // The same, from the input's next byte to its end.
  static ProductStructure Read(PSInput& input, const std::string& origin,
                               const Progress& progress = Progress());
  // The same, handing each object of the four lists to sink as it is read (and the
  // document's modules, PSObjectSink): the document returned holds the other members, and
  // no objects. When it throws, sink may have taken objects of a document that is refused.
  static ProductStructure Read(PSInput& input, const std::string& origin, PSObjectSink& sink,
                               const Progress& progress = Progress());
};
