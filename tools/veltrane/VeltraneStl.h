// VeltraneStl: reads a mesh from an STL file, binary or ASCII, as it stands (no unit:
// its numbers are taken in the document's length unit). A binary file is one whose size
// is what its triangle count says (whatever its header holds, since many writers begin
// a binary header with "solid"); any other file must be ASCII STL. Stateless.
#pragma once

#include <string>

#include "VeltraneMesh.h"

class VeltraneStl {
 public:
  // The triangles of the file at path, each three vertices in turn. Throws VeltraneError
  // (bad input) naming the file (as origin) and what is wrong with it: unreadable, of
  // neither form, a facet of other than three vertices, a coordinate that is no finite
  // number, no triangle at all.
  static VeltraneMesh Read(const std::string& path, const std::string& origin);
  // The same, of the file's bytes.
  static VeltraneMesh Parse(const std::string& bytes, const std::string& origin);
};
