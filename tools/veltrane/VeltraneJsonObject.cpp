/*
 * Keeps the members in insertion order beside a hash index of their positions, which stay valid
 * because Set only appends or overwrites.
 */
#include "VeltraneJsonObject.h"

#include <utility>

VeltraneJsonObject::VeltraneJsonObject(std::size_t expected) {
  _members.reserve(expected);
  _index.reserve(expected);
}

void VeltraneJsonObject::Set(const std::string& key, VeltraneJson value) {
  const auto [at, added] = _index.emplace(key, _members.size());
  if (added)
    // The vector's own append: ordered_map's would search the members for the key.
    _members.VeltraneJson::object_t::Container::emplace_back(key, std::move(value));
  else
    _members.VeltraneJson::object_t::Container::operator[](at->second).second = std::move(value);
}

VeltraneJson VeltraneJsonObject::Take() {
  VeltraneJson object(std::move(_members));
  // A moved-from container has unspecified contents, and old index entries would point at members
  // already handed over.
  _members.clear();
  _index.clear();
  return object;
}
