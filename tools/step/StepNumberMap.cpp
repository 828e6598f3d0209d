/*
 * Keeps numbers in a table probed slot by slot from the place their hash gives. Insert grows the
 * table before it is more than half full, so a probe always meets a free slot and Find ends.
 * Rehash moves every slot, so a pointer or reference into the table does not outlive the next
 * Insert.
 */
#include "StepNumberMap.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>

namespace {

// An odd multiplier, another on every call.
std::uint64_t Draw() {
  static std::atomic<std::uint64_t> seed{
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  std::uint64_t x = seed.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  // An odd multiplier keeps different numbers different in the 64-bit product.
  return (x ^ (x >> 31)) | 1;
}

}  // namespace

const std::uint32_t* StepNumberMap::Find(std::uint32_t number) const {
  // An empty table has no slot to probe, and Home would shift by the full 64 bits.
  if (_slots.empty() || number == kEmpty) return nullptr;
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t at = Home(number);; at = (at + 1) & mask) {
    if (_slots[at].number == number) return &_slots[at].value;
    if (_slots[at].number == kEmpty) return nullptr;
  }
}

std::uint32_t& StepNumberMap::Insert(std::uint32_t number) {
  // With 1024 slots, 512 numbers fit and the next call doubles the table, even for a number it
  // already holds.
  if (2 * (_count + 1) > _slots.size())
    Rehash(std::max<std::size_t>(1024, 2 * _slots.size()), _slots.empty());
  for (;;) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t at = Home(number);
    for (std::size_t run = 0; run <= kLongestRun; ++run, at = (at + 1) & mask) {
      Slot& slot = _slots[at];
      if (slot.number == number) return slot.value;
      if (slot.number == kEmpty) {
        slot.number = number;
        slot.value = 0;
        ++_count;
        return slot.value;
      }
    }
    Rehash(2 * _slots.size(), true);
  }
}

void StepNumberMap::Rehash(std::size_t capacity, bool redraw) {
  std::vector<Slot> old(capacity);
  old.swap(_slots);
  // 1024 slots give 10 bits, and Home then takes the top 10 bits of the product.
  _bits = 0;
  while ((std::size_t(1) << _bits) < _slots.size()) ++_bits;
  if (redraw || _multiplier == 0) _multiplier = Draw();
  _count = 0;
  const std::size_t mask = _slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number == kEmpty) continue;
    std::size_t at = Home(slot.number);
    while (_slots[at].number != kEmpty) at = (at + 1) & mask;
    _slots[at] = slot;
    ++_count;
  }
}
