/*
 * Turns a shape into one indexed triangle mesh with positions in the caller's unit. The faces are
 * counted first, then the bounding box sets the absolute deflection, the mesher leaves a
 * triangulation on the faces, and a second walk over them copies it out. Failures come back as a
 * mesh made by Failed, not as exceptions thrown here, and a mesh half filled when a face fails is
 * dropped.
 */
#include "StepShapeMesher.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The diagonal of the shape's bounding box, from its geometry (its triangles where it
// has some already); 0 when it has no extent.
double Diagonal(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  if (box.IsVoid()) return 0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const double d = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  // An overflowing diagonal counts as no extent too, so Mesh fails the shape instead of passing on
  // an infinite deflection.
  return std::isfinite(d) ? d : 0;
}

// Appends the triangles of one face, in the shape's coordinates, scaled; false when a
// position is no finite number (or the vertices are more than an index can name).
bool AddFace(const TopoDS_Face& face, double scale, StepMesh& mesh, bool& triangulated) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  triangulated = !triangulation.IsNull() && triangulation->NbTriangles() > 0;
  if (!triangulated) return true;
  // The nodes are stored in the face's own coordinates, without its location, so each must be
  // moved before it is scaled.
  const gp_Trsf place = location.Transformation();
  // Taken before this face's nodes are appended: with 24 numbers already in positions, first is 8,
  // and the face's node 1 becomes index 8.
  const std::size_t first = mesh.positions.size() / 3;
  if (first + static_cast<std::size_t>(triangulation->NbNodes()) >
      std::numeric_limits<std::uint32_t>::max())
    return false;
  for (Standard_Integer n = 1; n <= triangulation->NbNodes(); ++n) {
    const gp_Pnt p = triangulation->Node(n).Transformed(place);
    for (double v : {p.X(), p.Y(), p.Z()}) {
      const double scaled = v * scale;
      // The range is checked while the value is still a double, because converting one beyond
      // float's range is undefined.
      if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<float>::max())
        return false;
      mesh.positions.push_back(static_cast<float>(scaled));
    }
  }
  // A reversed face's triangles are turned, so that each faces out of the solid.
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  for (Standard_Integer t = 1; t <= triangulation->NbTriangles(); ++t) {
    Standard_Integer a = 0, b = 0, c = 0;
    triangulation->Triangle(t).Get(a, b, c);
    // Swapping two corners reverses the winding: 1, 2, 3 becomes 1, 3, 2.
    if (reversed) std::swap(b, c);
    for (Standard_Integer node : {a, b, c})
      mesh.indices.push_back(
          static_cast<std::uint32_t>(first + static_cast<std::size_t>(node - 1)));
  }
  return true;
}

}  // namespace

StepMesh StepShapeMesher::Mesh(const TopoDS_Shape& shape, const std::string& representation,
                               double deflection, double scale) {
  StepMesh mesh;
  mesh.representation = representation;
  std::size_t faces = 0;
  for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) ++faces;
  if (faces == 0) {
    mesh.kind = StepMesh::Kind::NoFaces;
    return mesh;
  }
  const double diagonal = Diagonal(shape);
  if (!(diagonal > 0)) return StepMesh::Failed(representation, "its shape has no extent to mesh");
  // The constructor does the meshing itself. The first flag keeps the deflection absolute: 0.001
  // of a diagonal of 200 allows 0.2. The last one turns off parallel meshing.
  BRepMesh_IncrementalMesh mesher(shape, deflection * diagonal, Standard_False, kAngle,
                                  Standard_False);
  std::size_t bare = 0;
  for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
    bool triangulated = false;
    if (!AddFace(TopoDS::Face(face.Current()), scale, mesh, triangulated))
      return StepMesh::Failed(
          representation,
          "its triangles have a position that is no finite number, or more vertices "
          "than 2^32");
    if (!triangulated) ++bare;
  }
  if (mesh.indices.empty())
    return StepMesh::Failed(representation, "the mesher made no triangle of its " +
                                                std::to_string(faces) +
                                                (faces == 1 ? " face" : " faces"));
  // Some triangles exist here, so the mesh is still returned, with the gap told in failure.
  if (bare > 0)
    mesh.failure =
        std::to_string(bare) + " of its " + std::to_string(faces) + " faces got no triangle";
  return mesh;
}
