// VeltraneScene: the 3D scene that view draws, as glTF 2.0: one mesh per representation
// (its triangles stored once, however many occurrences draw it), and one node per drawn
// occurrence, which places a mesh where the occurrence's absolute placement puts it and
// carries the occurrence's index as extras ({"occurrence": n}) for the page to map
// picks back to its tree. Every node hangs under one root node, which turns the
// document's frame (Z up, its length unit) into glTF's (Y up, metres), so that a reader
// that undoes the root works in the document's own coordinates.
//
// Meshes are added first, then placed; Glb writes the whole scene. Not thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "KORMathTransformation.h"
#include "VeltraneMesh.h"

class VeltraneScene {
 public:
  // A box of the document's coordinates: min x, y, z, then max x, y, z; empty while min
  // exceeds max.
  using Box = std::array<double, 6>;
  static Box Empty();
  static void Grow(Box& box, const double point[3]);

  // Adds the mesh of a representation, named for people (its id), in a colour of its
  // own; its index among the meshes. mesh must hold a triangle.
  std::size_t AddMesh(const std::string& name, const VeltraneMesh& mesh);
  // Adds the mesh of a placement frame: three axes of length size from the origin along
  // x (red), y (green) and z (blue), and a small cube at the origin.
  std::size_t AddFrame(double size);
  // Draws mesh at absolute, for the occurrence of index occurrence.
  void Place(std::size_t mesh, const KORMathTransformation& absolute, std::size_t occurrence);

  std::size_t Meshes() const noexcept { return _meshes.size(); }
  std::size_t Placed() const noexcept { return _nodes.size(); }
  // The box of everything placed so far.
  Box Bounds() const;

  // The scene as binary glTF (GLB). metres: the size of the document's length unit (0
  // when it states none: its lengths are then written as metres).
  std::string Glb(double metres) const;

 private:
  struct Mesh {
    std::string name;
    std::vector<float> positions;  // three vertices a triangle
    std::vector<float> normals;    // one a vertex
    std::vector<float> colours;    // one a vertex, or none
    Box box;
    std::array<double, 3> colour;
  };
  struct Node {
    std::size_t mesh;
    std::array<double, 16> matrix;  // column by column, as glTF writes it
    std::size_t occurrence;
  };
  std::size_t Add(Mesh mesh);

  std::vector<Mesh> _meshes;
  std::vector<Node> _nodes;
};
