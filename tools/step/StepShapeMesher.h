// StepShapeMesher: the triangles of one shape that Open CASCADE transferred from a STEP
// file, made by its incremental mesher (BRepMesh_IncrementalMesh) with a deflection
// relative to the shape's size, and gathered face by face into one StepMesh (each face's
// triangles turned to face outward, each face's location applied). The triangulation
// stays on the shape's faces, which its other uses share. Stateless; Open CASCADE's
// mesher may be run on one shape at a time only.
#pragma once

#include <string>

#include "StepMesh.h"

class TopoDS_Shape;

class StepShapeMesher {
 public:
  // The angle between the normals of adjacent triangles that the mesher keeps to, in
  // radians: a circle gets at least a dozen sides, however small its part.
  static constexpr double kAngle = 0.5;

  // The mesh of shape, named representation: deflection is the largest distance between
  // a triangle and the surface it stands for, as a fraction of the diagonal of the
  // shape's bounding box; scale turns Open CASCADE's lengths (millimetres) into the
  // document's. A shape without faces gives NoFaces, one whose faces got no triangle
  // Failed; faces that got none beside faces that did are told in failure.
  static StepMesh Mesh(const TopoDS_Shape& shape, const std::string& representation,
                       double deflection, double scale);
};
