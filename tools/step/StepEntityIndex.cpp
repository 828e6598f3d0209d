#include "StepEntityIndex.h"

#include <algorithm>
#include <utility>

std::size_t StepEntityIndex::DenseLimit() const {
  return std::max(kDenseAtLeast, 16 * (_count + 1));
}

bool StepEntityIndex::Define(std::uint32_t number, std::uint8_t code, bool& wanted) {
  const std::uint8_t byte = Byte(number);
  if ((byte & kCode) != 0) return false;
  wanted = (byte & kMark) != 0;
  Set(number, code);
  ++_count;
  return true;
}

void StepEntityIndex::Want(std::uint32_t number) {
  const std::uint8_t byte = Byte(number);
  if ((byte & kCode) == 0) Set(number, static_cast<std::uint8_t>(byte | kMark));
}

void StepEntityIndex::Keep(std::uint32_t number) {
  Set(number, static_cast<std::uint8_t>(Byte(number) | kMark));
}

std::uint8_t StepEntityIndex::Byte(std::uint32_t number) const {
  if (number < _dense.size()) return _dense[number];
  const std::uint32_t* byte = _sparse.Find(number);
  return byte ? static_cast<std::uint8_t>(*byte) : 0;
}

void StepEntityIndex::Set(std::uint32_t number, std::uint8_t byte) {
  if (number >= _dense.size()) Grow(number);
  if (number < _dense.size())
    _dense[number] = byte;
  else
    _sparse.Insert(number) = byte;
}

// Widens the array towards number, as far as the count of instances allows, and moves
// there the numbers of the hash table that it now covers.
void StepEntityIndex::Grow(std::uint32_t number) {
  // The array at least doubles, so that it grows a bounded number of times however the
  // numbers come: one that would take a smaller step goes to the hash table.
  const std::size_t limit = std::min<std::size_t>(DenseLimit(), std::size_t(kLargestNumber) + 1);
  std::size_t size = std::max<std::size_t>(2 * _dense.size(), 1024);
  while (size <= number) size *= 2;
  if (size > limit) {
    if (number >= limit || limit < 2 * _dense.size()) return;
    size = limit;
  }
  _dense.resize(size, 0);
  if (_sparse.Size() == 0) return;
  StepNumberMap sparse;
  std::swap(sparse, _sparse);
  sparse.ForEach([this](std::uint32_t n, std::uint32_t byte) {
    if (n < _dense.size())
      _dense[n] = static_cast<std::uint8_t>(byte);
    else
      _sparse.Insert(n) = byte;
  });
}

std::size_t StepEntityIndex::Bytes() const { return _dense.capacity() + _sparse.Bytes(); }
