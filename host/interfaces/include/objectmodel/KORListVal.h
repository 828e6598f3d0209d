// Lists of values indexed from 1 to Size(). Append stores a copy at the end; a list of
// handles therefore holds one reference per element.
//
// The elements live in an array of the list's own (pointer, size, capacity), not in a
// standard-library container, so that the layout of a list passed across the host's
// interfaces does not depend on the library of the compiler that built either side.
// The array is the host's memory (KORListAllocate): a list filled by a module and
// emptied by the host, or the other way round, frees it where it was allocated.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "KORBaseUnknown_var.h"
#include "KORHostError.h"
#include "KORHostExport.h"

// The host's memory for the arrays of lists. KORListAllocate throws std::bad_alloc when
// the memory is not there.
KOR_HOST_API void* KORListAllocate(std::size_t bytes);
KOR_HOST_API void KORListFree(void* block) noexcept;

template <class T>
class KORListVal {
 public:
  KORListVal() noexcept = default;
  KORListVal(const KORListVal& other) : KORListVal() {
    Reserve(other._size);
    for (int i = 0; i < other._size; ++i) Append(other._items[i]);
  }
  KORListVal(KORListVal&& other) noexcept
      : _items(std::exchange(other._items, nullptr)),
        _size(std::exchange(other._size, 0)),
        _capacity(std::exchange(other._capacity, 0)) {}
  KORListVal& operator=(const KORListVal& other) {
    if (this != &other) {
      KORListVal copy(other);
      Swap(copy);
    }
    return *this;
  }
  KORListVal& operator=(KORListVal&& other) noexcept {
    if (this != &other) {
      KORListVal taken(std::move(other));
      Swap(taken);
    }
    return *this;
  }
  ~KORListVal() {
    RemoveAll();
    KORListFree(_items);
  }

  // value may be an element of this list: it is copied before the array moves. When a
  // copy throws, the list is as it was.
  void Append(const T& value) {
    if (_size < _capacity) {
      new (_items + _size) T(value);
      ++_size;
      return;
    }
    const int capacity = _capacity < 4 ? 4 : 2 * _capacity;
    T* items = Allocate(capacity);
    try {
      new (items + _size) T(value);
      try {
        TransferTo(items);
      } catch (...) {
        items[_size].~T();
        throw;
      }
    } catch (...) {
      KORListFree(items);
      throw;
    }
    Replace(items, capacity);
    ++_size;
  }
  int Size() const noexcept { return _size; }
  // Elements 1..Size(); any other index raises the host's error.
  T& operator[](int index) {
    Check(index);
    return _items[index - 1];
  }
  const T& operator[](int index) const {
    Check(index);
    return _items[index - 1];
  }
  // The elements in order, for range-for.
  T* begin() noexcept { return _items; }
  T* end() noexcept { return _items + _size; }
  const T* begin() const noexcept { return _items; }
  const T* end() const noexcept { return _items + _size; }
  // Empties the list; mode 1 asks for the elements to be freed, which for values and
  // handles is what removing them does. The last element goes first.
  void RemoveAll(int mode = 1) noexcept {
    (void)mode;
    while (_size > 0) _items[--_size].~T();
  }

 private:
  void Check(int index) const {
    if (index < 1 || index > _size) throw KORHostError("list index out of range");
  }
  void Reserve(int capacity) {
    if (capacity <= _capacity) return;
    T* items = Allocate(capacity);
    try {
      TransferTo(items);
    } catch (...) {
      KORListFree(items);
      throw;
    }
    Replace(items, capacity);
  }
  static T* Allocate(int capacity) {
    return static_cast<T*>(KORListAllocate(sizeof(T) * static_cast<std::size_t>(capacity)));
  }
  // Moves the elements into items, or copies them where moving could throw; when a copy
  // throws, what was built in items is destroyed and the elements are untouched.
  void TransferTo(T* items) {
    int built = 0;
    try {
      for (; built < _size; ++built) new (items + built) T(std::move_if_noexcept(_items[built]));
    } catch (...) {
      while (built > 0) items[--built].~T();
      throw;
    }
  }
  // Destroys the elements left in the old array, frees it and keeps items instead.
  void Replace(T* items, int capacity) noexcept {
    for (int i = _size; i > 0;) _items[--i].~T();
    KORListFree(_items);
    _items = items;
    _capacity = capacity;
  }
  void Swap(KORListVal& other) noexcept {
    std::swap(_items, other._items);
    std::swap(_size, other._size);
    std::swap(_capacity, other._capacity);
  }

  T* _items = nullptr;
  int _size = 0;
  int _capacity = 0;
};

typedef KORListVal<KORBaseUnknown_var> KORListValKORBaseUnknown_var;
