// Lists of values indexed from 1 to Size(). Append stores a copy at the end; a list of
// handles therefore holds one reference per element.
#pragma once

#include <vector>

#include "KORBaseUnknown_var.h"
#include "KORHostError.h"

template <class T>
class KORListVal {
 public:
  KORListVal() = default;

  void Append(const T& value) { _items.push_back(value); }
  int Size() const noexcept { return static_cast<int>(_items.size()); }
  // Elements 1..Size(); any other index raises the host's error.
  T& operator[](int index) {
    Check(index);
    return _items[static_cast<std::size_t>(index - 1)];
  }
  const T& operator[](int index) const {
    Check(index);
    return _items[static_cast<std::size_t>(index - 1)];
  }
  // Empties the list; mode 1 asks for the elements to be freed, which for values and
  // handles is what removing them does.
  void RemoveAll(int mode = 1) {
    (void)mode;
    _items.clear();
  }

 private:
  void Check(int index) const {
    if (index < 1 || index > Size()) throw KORHostError("list index out of range");
  }
  std::vector<T> _items;
};

typedef KORListVal<KORBaseUnknown_var> KORListValKORBaseUnknown_var;
