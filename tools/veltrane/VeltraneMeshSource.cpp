#include "VeltraneMeshSource.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "PSText.h"
#include "VeltraneError.h"
#include "VeltraneFormat.h"
#include "VeltraneProgress.h"
#include "VeltraneStl.h"
#include "VeltraneWorkspace.h"

#if defined(VELTRANE_WITH_STEP)
#include "StepFileBytes.h"
#include "StepFrame.h"
#include "StepImport.h"
#endif

namespace {

std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Why the geometry file at path, which a document under folder names, is not read; empty
// when it may be. A name that leads out of the document's folder (an absolute one, one
// that climbs out with "..", or a link that points out) is not followed, so that a
// document from elsewhere cannot have view read a file of its reader's and draw it into a
// page that is passed on; nor is anything but a regular file (a pipe would wait for a
// writer, a device never end). A file that is not there is the reader's to tell.
std::string Unreadable(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::u8path(folder.empty() ? "." : folder), ec);
  if (ec) return "cannot read: " + ec.message();
  const fs::path file = fs::weakly_canonical(fs::u8path(path), ec);
  if (ec) return "cannot read: " + ec.message();
  if (std::mismatch(base.begin(), base.end(), file.begin(), file.end()).first != base.end())
    return "not read: it lies outside the document's folder";
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return "not read: it is not a regular file";
  return std::string();
}

#if defined(VELTRANE_WITH_STEP)

// The most that one geometry file of STEP may place of its shapes into one part: its
// occurrences and their triangles (about 50 bytes each). A small file can place a shape a
// billion times.
constexpr std::size_t kMostPlaced = 1000000;
constexpr std::size_t kMostTriangles = std::size_t{1} << 24;

// Whether the file starts as a STEP file does; false for one that cannot be opened, which
// the STL reader then tells.
bool IsStepFile(const std::string& path) {
  try {
    std::size_t after = 0;
    StepFrame::Start(StepFileBytes::Open(path), path, after);
    return true;
  } catch (const ProductStructureError&) {
    return false;
  }
}

// A rigid motion: rotation row by row, then translation.
using Motion = std::array<double, 12>;
constexpr Motion kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// outer after the placement inner, its translation scaled.
Motion Then(const Motion& outer, const PSPlacement& inner) {
  Motion m{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c)
      for (std::size_t k = 0; k < 3; ++k)
        m[3 * r + c] += outer[3 * r + k] * inner.rotation[3 * k + c];
    m[9 + r] = outer[9 + r];
    for (std::size_t k = 0; k < 3; ++k) m[9 + r] += outer[3 * r + k] * inner.translation[k];
  }
  return m;
}

// Appends mesh, placed by at and scaled by scale (from its file's unit to the document's).
void Append(VeltraneMesh& all, const VeltraneMesh& mesh, const Motion& at, double scale) {
  const std::uint32_t first = static_cast<std::uint32_t>(all.Vertices());
  for (std::size_t v = 0; v < mesh.Vertices(); ++v) {
    const float* p = &mesh.positions[3 * v];
    for (std::size_t r = 0; r < 3; ++r)
      all.positions.push_back(static_cast<float>(
          scale * (at[3 * r] * p[0] + at[3 * r + 1] * p[1] + at[3 * r + 2] * p[2] + at[9 + r])));
  }
  for (std::uint32_t i : mesh.indices) all.indices.push_back(first + i);
}

#endif

}  // namespace

VeltraneMeshSource::VeltraneMeshSource(const VeltraneWorkspace& workspace, double deflection)
    : _workspace(workspace), _deflection(deflection) {}

std::optional<VeltraneMesh> VeltraneMeshSource::MeshOf(const std::string& id) {
  const std::string file = _workspace.GeometryFile(id);
  if (!file.empty()) return FromGeometryFile(file);
  if (_workspace.FromStep()) return FromStructureFile(id);
  ++_withoutGeometry;
  return std::nullopt;
}

std::vector<std::string> VeltraneMeshSource::Notes() {
  if (_unmeshed > 0)
    Tell("the meshes of " + Plural(_unmeshed, "representation", "representations") +
         " were not made: " + _stopped);
  std::vector<std::string> notes = _told;
  if (_withoutGeometry > 0)
    notes.push_back(Plural(_withoutGeometry, "representation has", "representations have") +
                    " no geometry");
  if (_withoutFaces > 0)
    notes.push_back(Plural(_withoutFaces, "representation has", "representations have") +
                    " no face to draw (curves or points only)");
  return notes;
}

void VeltraneMeshSource::Tell(const std::string& line) {
  std::fprintf(stderr, "veltrane: note: %s\n", PSText::Escaped(line).c_str());
  _told.push_back(line);
}

std::optional<VeltraneMesh> VeltraneMeshSource::FromStructureFile(const std::string& id) {
  const FileMeshes& own = MeshesOf(_workspace.File());
  const auto it = own.parts.find(id);
  if (it == own.parts.end()) {
    // Not sent: the reader stopped first. Told once for all of them, when the page is made.
    if (own.stopped.empty()) {
      ++_withoutGeometry;
      return std::nullopt;
    }
    if (_unmeshed++ == 0) _stopped = own.stopped;
    return std::nullopt;
  }
  const Part& part = it->second;
  switch (part.kind) {
    case Part::Kind::NoFaces:
      ++_withoutFaces;
      return std::nullopt;
    case Part::Kind::Failed:
      throw VeltraneError(VeltraneError::kBadInput, part.failure);
    case Part::Kind::Mesh:
      break;
  }
  if (!part.failure.empty())
    Tell("the mesh of " + VeltraneFormat::Quoted(id) + " lacks faces: " + part.failure);
  return part.mesh;
}

std::optional<VeltraneMesh> VeltraneMeshSource::FromGeometryFile(const std::string& file) {
  const std::string unreadable = Unreadable(file, _workspace.Folder());
  if (!unreadable.empty())
    throw VeltraneError(VeltraneError::kBadInput, PSText::Path(file) + ": " + unreadable);
#if defined(VELTRANE_WITH_STEP)
  if (IsStepFile(file)) return FromStepGeometryFile(file);
#endif
  return VeltraneStl::Read(file, PSText::Path(file));
}

#if defined(VELTRANE_WITH_STEP)

const VeltraneMeshSource::FileMeshes& VeltraneMeshSource::MeshesOf(const std::string& file) {
  const auto known = _meshed.find(file);
  if (known != _meshed.end()) return known->second;
  FileMeshes& meshes = _meshed[file];
  const std::string origin = PSText::Path(file);
  VeltraneProgress progress;
  StepProgress shown;
  if (progress.Enabled())
    shown = [&progress, &origin](double fraction, const std::string& stage) {
      progress.Show(stage + " " + origin + ": " + std::to_string(static_cast<int>(fraction * 100)) +
                    "%");
    };
  try {
    MeshStepContained(
        file, _deflection,
        [&meshes](StepMesh mesh) {
          Part& part = meshes.parts[mesh.representation];
          part.failure = std::move(mesh.failure);
          if (mesh.kind == StepMesh::Kind::NoFaces) part.kind = Part::Kind::NoFaces;
          if (mesh.kind == StepMesh::Kind::Failed) part.kind = Part::Kind::Failed;
          part.mesh.positions = std::move(mesh.positions);
          part.mesh.indices = std::move(mesh.indices);
        },
        shown);
  } catch (const ProductStructureError& e) {
    // The reader's messages start with the path as given: shown as an excerpt.
    std::string message = e.what();
    if (message.compare(0, file.size() + 1, file + ":") == 0)
      message = origin + message.substr(file.size());
    meshes.stopped = message;
  }
  progress.Clear();
  return meshes;
}

std::optional<VeltraneMesh> VeltraneMeshSource::FromStepGeometryFile(const std::string& file) {
  auto known = _composed.find(file);
  if (known == _composed.end()) known = _composed.emplace(file, Compose(file)).first;
  const Composed& composed = known->second;
  if (!composed.failure.empty()) throw VeltraneError(VeltraneError::kBadInput, composed.failure);
  if (!composed.mesh) ++_withoutFaces;
  return composed.mesh;
}

VeltraneMeshSource::Composed VeltraneMeshSource::Compose(const std::string& file) {
  const std::string origin = PSText::Path(file);
  Composed composed;
  ProductStructure structure;
  try {
    structure = ImportStep(file);
  } catch (const ProductStructureError& e) {
    composed.failure = e.what();
    return composed;
  }
  // What the file's reader left out of it is told, as for the document's own file.
  for (const std::string& line : VeltraneFormat::ShownNotes(structure.leftOut))
    Tell(origin + ": " + line);
  const FileMeshes& meshes = MeshesOf(file);
  if (!meshes.stopped.empty()) {
    composed.failure = meshes.stopped;
    return composed;
  }
  // Lengths in its unit, drawn in the document's; either without a unit is taken as is.
  const double inner = structure.lengthUnit.metres, outer = _workspace.LengthUnit().metres;
  const double scale = inner > 0 && outer > 0 ? inner / outer : 1.0;
  std::unordered_map<std::string, std::vector<const PSInstance*>> children;
  for (const PSInstance& instance : structure.instances)
    children[instance.father].push_back(&instance);
  std::unordered_map<std::string, std::vector<const PSRepInstance*>> shapes;
  for (const PSRepInstance& rep : structure.repInstances) shapes[rep.father].push_back(&rep);
  VeltraneMesh all;
  // Every occurrence of the file's tree, from its root (the file's usages make no cycle).
  std::vector<std::pair<std::string, Motion>> open{{structure.root, kIdentity}};
  std::size_t placed = 0;
  while (!open.empty()) {
    const auto [reference, at] = std::move(open.back());
    open.pop_back();
    if (++placed > kMostPlaced || all.Triangles() > kMostTriangles) {
      composed.failure = origin + ": its structure places more than " +
                         (placed > kMostPlaced ? std::to_string(kMostPlaced) + " occurrences"
                                               : std::to_string(kMostTriangles) + " triangles") +
                         ", more than view draws of one part";
      return composed;
    }
    for (const PSRepInstance* rep : shapes[reference]) {
      const auto part = meshes.parts.find(rep->reference);
      if (part == meshes.parts.end()) {
        composed.failure = origin + ": the shape of " + VeltraneFormat::Quoted(rep->reference) +
                           " is in another file, which is not read";
        return composed;
      }
      if (part->second.kind == Part::Kind::Failed) {
        composed.failure = origin + ": the mesh of " + VeltraneFormat::Quoted(rep->reference) +
                           " failed: " + part->second.failure;
        return composed;
      }
      if (part->second.kind == Part::Kind::Mesh) Append(all, part->second.mesh, at, scale);
    }
    for (const PSInstance* instance : children[reference])
      open.emplace_back(instance->reference, Then(at, instance->placement));
  }
  if (all.Triangles() > 0) composed.mesh = std::move(all);
  return composed;
}

#else

const VeltraneMeshSource::FileMeshes& VeltraneMeshSource::MeshesOf(const std::string& file) {
  FileMeshes& meshes = _meshed[file];
  meshes.stopped = PSText::Path(file) + ": this veltrane was built without the STEP reader";
  return meshes;
}

VeltraneMeshSource::Composed VeltraneMeshSource::Compose(const std::string&) { return {}; }

#endif
