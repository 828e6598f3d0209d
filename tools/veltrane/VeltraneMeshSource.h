// VeltraneMeshSource: where view's meshes come from, by representation reference id, in
// the document's length unit:
// - the geometry file that the document names for it, relative to the document's folder
//   (a part of a STEP assembly whose shape is in another file names that file): an STL
//   mesh as it stands, or a STEP file whose shapes are meshed by the contained reader and
//   placed as the file's own structure places them, converted from its unit;
// - otherwise, for a structure read from STEP, the shape that the file holds, meshed with
//   all the others by one run of the contained reader on first need.
// Deflection is relative to each part's size (StepShapeMesher). What it could not draw is
// counted and told once, in Notes; a representation whose own geometry fails throws.
// One use, on one thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VeltraneMesh.h"

class VeltraneWorkspace;

class VeltraneMeshSource {
 public:
  VeltraneMeshSource(const VeltraneWorkspace& workspace, double deflection);

  // The mesh of the representation reference id, or none to draw (no geometry, no face,
  // not meshed: counted for Notes). Throws VeltraneError (bad input) naming what failed,
  // when its geometry cannot be read or meshed.
  std::optional<VeltraneMesh> MeshOf(const std::string& id);

  // Once all meshes are asked for: the lines of what was not drawn, for the page: what
  // stopped the reader, with how many representations it left unmeshed (told on stderr
  // now, as the meshes that lack faces were), and the counts of the representations without
  // geometry and without faces.
  std::vector<std::string> Notes();
  // A line of what was not drawn: told on stderr now, and the first of Notes.
  void Tell(const std::string& line);

 private:
  // What one run of the contained reader gave of a STEP file, by representation id.
  struct Part {
    enum class Kind { Mesh, NoFaces, Failed } kind = Kind::Mesh;
    VeltraneMesh mesh;
    std::string failure;  // why it failed; for a mesh, what of it is missing, or empty
  };
  struct FileMeshes {
    std::map<std::string, Part> parts;
    std::string stopped;  // why the reader stopped before it sent every part; empty if not
  };
  // A STEP geometry file's shapes placed as its structure places them, once per file.
  struct Composed {
    std::optional<VeltraneMesh> mesh;  // none when it has no face
    std::string failure;               // why it cannot be drawn; empty when it can
  };

  const FileMeshes& MeshesOf(const std::string& file);
  std::optional<VeltraneMesh> FromStructureFile(const std::string& id);
  std::optional<VeltraneMesh> FromGeometryFile(const std::string& file);
  std::optional<VeltraneMesh> FromStepGeometryFile(const std::string& file);
  Composed Compose(const std::string& file);

  const VeltraneWorkspace& _workspace;
  double _deflection;
  std::map<std::string, FileMeshes> _meshed;  // by path
  std::map<std::string, Composed> _composed;  // by path
  std::size_t _withoutGeometry = 0, _withoutFaces = 0, _unmeshed = 0;
  std::string _stopped;            // why the reader of the structure's own file stopped
  std::vector<std::string> _told;  // lines told on stderr, for the page too
};
