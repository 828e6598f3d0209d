// StepEntityIndex: the type of every entity instance that a STEP file defines, by its
// number: one byte per number (a code of StepSchema), in an array where the file numbers
// its instances densely, as files do, and in a hash table for numbers far beyond the
// count of instances (a sparse numbering costs what its instances are, not the size of
// their numbers). It tells a number defined twice, a reference to a number that the
// file does not define, and the type of an instance that the scan did not keep; and for
// the scan, which numbers are wanted before their instance comes, and which instances it
// kept. One owner, one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "StepNumberMap.h"

class StepEntityIndex {
 public:
  // The largest entity number a file may use: numbers at or above 2^31 are refused.
  static constexpr std::uint32_t kLargestNumber = 0x7FFFFFFF;

  // Records that number (at most kLargestNumber) is of type code (not 0, below 128);
  // false when it was defined before. wanted tells whether Want was called for it.
  bool Define(std::uint32_t number, std::uint8_t code, bool& wanted);
  // The code of number; 0 when the file does not define it (so far).
  std::uint8_t CodeOf(std::uint32_t number) const { return Byte(number) & kCode; }
  // Marks a number that the file does not define yet as wanted when it comes.
  void Want(std::uint32_t number);
  // Marks a defined number as kept by the scan, and tells it.
  void Keep(std::uint32_t number);
  bool Kept(std::uint32_t number) const {
    const std::uint8_t byte = Byte(number);
    return (byte & kCode) != 0 && (byte & kMark) != 0;
  }
  // The bytes that the index holds.
  std::size_t Bytes() const;

 private:
  // Of each number's byte: its code, and a mark that means wanted before the number is
  // defined and kept after.
  static constexpr std::uint8_t kCode = 0x7F;
  static constexpr std::uint8_t kMark = 0x80;
  // The array covers numbers below the larger of this many and 16 times the count of
  // instances: a file may leave gaps in its numbering, not more.
  static constexpr std::size_t kDenseAtLeast = std::size_t(1) << 16;

  std::size_t DenseLimit() const;
  std::uint8_t Byte(std::uint32_t number) const;
  void Set(std::uint32_t number, std::uint8_t byte);
  void Grow(std::uint32_t number);

  std::vector<std::uint8_t> _dense;
  StepNumberMap _sparse;  // of the numbers beyond the array: the bytes, as values
  std::size_t _count = 0;
};
