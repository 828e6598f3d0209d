// StepScanner: our own reader of a STEP exchange file's text (ISO 10303-21), which reads
// the file once, from its first byte to its last, and keeps only what the product
// structure is made of (StepFacts): the products, their definitions and usages, the
// shape representations and their relationships, the placements, contexts and units. It
// never builds the geometry's entities: an instance of a type that the structure does
// not read is skipped at the speed of the file, once its frame (its number, its type,
// its parentheses, strings and comments) is checked; an instance of a type that the
// structure reads only where it is used (an axis placement, a point) is read when the
// structure refers to it, and an instance that was passed before the reference came is
// read again from the part of the file that holds it.
//
// Every token, string, number and nesting is bounded before anything is stored, so that
// hostile text costs no more than its length: a token longer than StepFrame::kLongestToken
// bytes, an integer beyond 2^63 - 1 and an entity number at or above 2^31 are refused
// naming their line; so are syntax errors and an entity number defined twice. The frame
// of the file (its first and last lines, what may follow the end: blanks, NUL padding,
// comments, a DOS end-of-file byte) is checked as StepFrame says. A header without the
// standard FILE_DESCRIPTION, FILE_NAME or FILE_SCHEMA is read, with one note.
//
// Thread-compatible: one scan per call, nothing shared.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "StepFacts.h"
#include "StepFileBytes.h"

class StepScanner {
 public:
  struct Options {
    // Whether the facts are read; without them, the scan only checks the file's text
    // (its frame, tokens, numbers, syntax and header), as a reader that takes the text
    // after it wants (Open CASCADE's).
    bool structure = true;
    // Called now and then with the share of the file's bytes scanned, below 1.
    std::function<void(double share)> progress;
    // What the scan may hold, in bytes (0: no limit), and the message when it would hold
    // more.
    std::size_t memoryBytes = 0;
    std::string memoryMessage;
    // The seconds that the scan may take (0: no limit), and the message when it is past.
    double seconds = 0;
    std::string timeMessage;
  };

  struct Result {
    StepFacts facts;
    // The file's text, for a reader that reads it after the scan: from after a byte-order
    // mark to the end of "END-ISO-10303-21;".
    std::size_t begin = 0, end = 0;
  };

  // Throws ProductStructureError naming origin for a file that cannot be read, with the
  // line for what the text itself breaks, and the entity by its number for what the
  // structure reaches and cannot take (StepRecords).
  static Result Scan(const StepFileBytes& bytes, const std::string& origin, const Options& options);
  // The same, without limits.
  static Result Scan(const StepFileBytes& bytes, const std::string& origin);
  // The text's checks alone (Options::structure false), without limits: result.facts
  // holds the notes only.
  static Result CheckText(const StepFileBytes& bytes, const std::string& origin);
};
