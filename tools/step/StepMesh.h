// StepMesh: the triangles of one representation of a STEP file's structure, as the
// contained reader meshes its shape and hands it back: the representation reference's id
// in the document that our scanner makes of the file, and either its triangles (vertex
// positions in the document's length unit, three indices a triangle), or why there are
// none. A value; StepMeshCodec carries it over the reader's pipe.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct StepMesh {
  enum class Kind : std::uint8_t {
    Meshed,   // positions and indices hold at least one triangle
    NoFaces,  // its shape has no face to mesh (curves or points only)
    Failed,   // the mesher failed on it: failure says why
  };
  std::string representation;
  Kind kind = Kind::Meshed;
  // Why it failed; for a mesh, what of its shape it lacks (faces that got no triangle),
  // or empty.
  std::string failure;
  std::vector<float> positions;        // x, y, z of each vertex
  std::vector<std::uint32_t> indices;  // three vertex indices a triangle

  // The mesh of representation that failed, telling why.
  static StepMesh Failed(std::string representation, std::string why) {
    StepMesh mesh;
    mesh.representation = std::move(representation);
    mesh.kind = Kind::Failed;
    mesh.failure = std::move(why);
    return mesh;
  }
};
