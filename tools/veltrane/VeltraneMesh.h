// VeltraneMesh: the triangles of one representation's shape, as view draws it: vertex
// positions in the document's length unit, and the triangles as indices into them. A
// value; whoever meshes a shape (the STL reader, a STEP mesher) makes one.
#pragma once

#include <cstdint>
#include <vector>

struct VeltraneMesh {
  // x, y, z of each vertex.
  std::vector<float> positions;
  // Three vertex indices a triangle; empty when each three vertices in turn are one.
  std::vector<std::uint32_t> indices;

  std::size_t Vertices() const noexcept { return positions.size() / 3; }
  std::size_t Triangles() const noexcept {
    return (indices.empty() ? Vertices() : indices.size()) / 3;
  }
};
