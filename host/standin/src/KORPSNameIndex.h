// KORPSNameIndex: a hash index by name over items that carry their own name (the
// session's objects by id, an object's attributes by name). It stores one word per
// slot, no copy of the names, and keeps at least every second slot free, so that a
// lookup costs one hash and a few probes. There is no removal. Not thread-safe.
//
//   KORPSNameIndex<const Part*, PartName> byName;   // PartName: std::string_view(const Part*)
//   byName.Insert(part);                            // its name must be new
//   const Part* const* found = byName.Find("bolt");  // null when there is none
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

template <class Item, class NameOf>
class KORPSNameIndex {
 public:
  // empty is the item that no slot holds (null, or an impossible position).
  explicit KORPSNameIndex(NameOf nameOf = NameOf(), Item empty = Item()) noexcept
      : _nameOf(nameOf), _empty(empty) {}

  // The item named name, lent, or null.
  const Item* Find(std::string_view name) const noexcept {
    if (_slots.empty()) return nullptr;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t at = Hash(name) & mask;; at = (at + 1) & mask) {
      const Item& item = _slots[at];
      if (item == _empty) return nullptr;
      if (_nameOf(item) == name) return &item;
    }
  }

  // Adds item, whose name must not be in the index yet.
  void Insert(Item item) {
    if (2 * (_size + 1) > _slots.size()) Grow();
    Place(item);
    ++_size;
  }

  std::size_t Size() const noexcept { return _size; }

  // Changes the function that names the items (for an index that moves with its owner).
  void SetNameOf(NameOf nameOf) noexcept { _nameOf = nameOf; }

 private:
  static std::size_t Hash(std::string_view name) noexcept {
    return std::hash<std::string_view>()(name);
  }

  void Place(Item item) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t at = Hash(_nameOf(item)) & mask;
    while (!(_slots[at] == _empty)) at = (at + 1) & mask;
    _slots[at] = item;
  }

  void Grow() {
    std::vector<Item> old(_slots.empty() ? 16 : 2 * _slots.size(), _empty);
    old.swap(_slots);
    for (const Item& item : old)
      if (!(item == _empty)) Place(item);
  }

  NameOf _nameOf;
  Item _empty;
  std::vector<Item> _slots;
  std::size_t _size = 0;
};
