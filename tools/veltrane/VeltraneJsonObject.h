// VeltraneJsonObject: a JSON object built member by member in time linear in its
// members. A key set again keeps its first place and takes the new value, as assigning
// through ordered_json's operator[] does; the key is found through a hash index, where
// ordered_json compares it with every member before it (quadratic in the members).
//
//   VeltraneJsonObject values(names.size());
//   for (...) values.Set(name, value);
//   answer["values"] = values.Take();
//
// Not thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "VeltraneFormat.h"

class VeltraneJsonObject {
 public:
  // expected: how many members to make room for.
  explicit VeltraneJsonObject(std::size_t expected = 0);
  void Set(const std::string& key, VeltraneJson value);
  // The object as built; this one is left empty.
  VeltraneJson Take();

 private:
  VeltraneJson::object_t _members;
  std::unordered_map<std::string, std::size_t> _index;  // key to its place in _members
};
