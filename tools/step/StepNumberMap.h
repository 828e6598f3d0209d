// StepNumberMap: a map from entity numbers to 32-bit values, by open addressing with a
// multiplicative hash whose multiplier each process draws at random, so that no
// numbering known in advance piles numbers up on the same slots; should numbers pile up
// all the same, the table draws another multiplier and grows. One owner, one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class StepNumberMap {
 public:
  // The value of number; null when it has none.
  const std::uint32_t* Find(std::uint32_t number) const;
  // The value of number, made 0 when it had none.
  std::uint32_t& Insert(std::uint32_t number);
  std::size_t Size() const { return _count; }
  std::size_t Bytes() const { return _slots.capacity() * sizeof(Slot); }
  // Every number with its value, in no order.
  template <typename F>
  void ForEach(F f) const {
    for (const Slot& slot : _slots)
      if (slot.number != kEmpty) f(slot.number, slot.value);
  }

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  // A longer run of probes on insertion makes the table draw another multiplier.
  static constexpr std::size_t kLongestRun = 64;
  struct Slot {
    std::uint32_t number = kEmpty;
    std::uint32_t value = 0;
  };

  std::size_t Home(std::uint32_t number) const {
    return static_cast<std::size_t>((number * _multiplier) >> (64 - _bits));
  }
  void Rehash(std::size_t capacity, bool redraw);

  std::vector<Slot> _slots;  // a power of two in size, or empty
  std::size_t _count = 0;
  unsigned _bits = 0;  // log2 of the size
  std::uint64_t _multiplier = 0;
};
