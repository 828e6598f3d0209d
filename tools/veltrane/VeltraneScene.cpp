/*
 * Gathers triangle meshes and their placements in memory, then turns them into one binary glTF
 * string. Meshes, whether from a representation or a placement frame, are expanded to separate
 * vertices with face normals and go through Add, which computes their box and appends them. Place
 * refers to a mesh by the index that adding it returned, so adding comes first. Bounds and Glb
 * read both lists without changing them. Mesh positions in the list become the glTF mesh and
 * material indices, so the order of the list must not change once something is placed.
 */
#include "VeltraneScene.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "VeltraneError.h"

namespace {

// Colours of meshes, in turn: blues, greens, greys and violets, far from the page's
// orange of a selection so that a highlighted part never looks like a drawn one.
const std::array<double, 3> kPalette[] = {{0.27, 0.45, 0.70}, {0.20, 0.58, 0.52},
                                          {0.55, 0.58, 0.62}, {0.42, 0.58, 0.30},
                                          {0.50, 0.40, 0.65}, {0.33, 0.40, 0.52}};

// Appends a triangle with its face's normal (that of +z when it has no area).
void Triangle(std::vector<float>& positions, std::vector<float>& normals, const float* a,
              const float* b, const float* c) {
  // The normal is u x v, so corners running counter-clockwise as seen from outside give one that
  // points outwards: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Differences are taken in double to
  // keep precision that float subtraction would round away.
  const double u[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
  const double v[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length > 0) {
    for (double& x : n) x /= length;
  } else {
    // Also reached when the length is NaN, since the comparison is then false. Dividing by a zero
    // length would put NaN into the normals.
    n[0] = n[1] = 0;
    n[2] = 1;
  }
  // Each corner gets a vertex of its own with the face's normal, so edges look sharp and positions
  // and normals stay equal in length.
  for (const float* p : {a, b, c}) {
    positions.insert(positions.end(), p, p + 3);
    for (double x : n) normals.push_back(static_cast<float>(x));
  }
}

// A box from lo to hi, twelve triangles facing out, each vertex in colour.
void Cuboid(std::vector<float>& positions, std::vector<float>& normals, std::vector<float>& colours,
            const float lo[3], const float hi[3], const float colour[3]) {
  // Corners 0 to 3 go round the face at lo z and 4 to 7 lie above them in the same order.
  const float c[8][3] = {{lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]},
                         {lo[0], hi[1], lo[2]}, {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]},
                         {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
  // Each face lists its corners counter-clockwise as seen from outside; Triangle derives the
  // normal from that order, so reversing a row would turn its normals inwards.
  const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  for (const auto& f : faces) {
    Triangle(positions, normals, c[f[0]], c[f[1]], c[f[2]]);
    Triangle(positions, normals, c[f[0]], c[f[2]], c[f[3]]);
  }
  // 6 faces of 2 triangles of 3 corners make 36 vertices, each needing a colour to match its
  // position.
  for (int i = 0; i < 36; ++i) colours.insert(colours.end(), colour, colour + 3);
}

// Appends floats to the buffer as a view of their own; the view's index.
int View(tinygltf::Model& model, const std::vector<float>& values) {
  std::vector<unsigned char>& data = model.buffers[0].data;
  tinygltf::BufferView view;
  view.buffer = 0;
  // Taken before the bytes are appended, so it marks where this view starts. Only whole floats are
  // ever appended here, which keeps each offset a multiple of 4 as glTF requires of float data.
  view.byteOffset = data.size();
  view.byteLength = values.size() * sizeof(float);
  view.target = TINYGLTF_TARGET_ARRAY_BUFFER;
  // glTF stores little-endian floats, as every platform that veltrane builds for does.
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  data.insert(data.end(), bytes, bytes + view.byteLength);
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size() - 1);
}

// Describes values as x, y, z triples in a new view and returns the accessor's index. The accessor
// is the last in the model, which Glb relies on to fill in its bounds.
int Vec3Accessor(tinygltf::Model& model, const std::vector<float>& values) {
  tinygltf::Accessor accessor;
  accessor.bufferView = View(model, values);
  accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  accessor.type = TINYGLTF_TYPE_VEC3;
  accessor.count = values.size() / 3;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace

// Minima start at the largest double and maxima at the lowest, so the first point grown replaces
// both: 5 gives min 5 and max 5.
VeltraneScene::Box VeltraneScene::Empty() {
  const double most = std::numeric_limits<double>::max();
  return {most, most, most, -most, -most, -most};
}

void VeltraneScene::Grow(Box& box, const double point[3]) {
  for (std::size_t i = 0; i < 3; ++i) {
    box[i] = std::min(box[i], point[i]);
    box[i + 3] = std::max(box[i + 3], point[i]);
  }
}

// Resolves the indices into plain triangles. A bad index throws before Add is reached, so the
// scene stays as it was.
std::size_t VeltraneScene::AddMesh(const std::string& name, const VeltraneMesh& mesh) {
  Mesh stored;
  stored.name = name;
  const std::size_t triangles = mesh.Triangles();
  stored.positions.reserve(triangles * 9);
  stored.normals.reserve(triangles * 9);
  for (std::size_t t = 0; t < triangles; ++t) {
    const float* corner[3];
    for (std::size_t k = 0; k < 3; ++k) {
      // Without indices the vertices are taken three by three: corner 1 of triangle 2 is vertex 7.
      const std::size_t vertex = mesh.indices.empty() ? 3 * t + k : mesh.indices[3 * t + k];
      if (vertex >= mesh.Vertices())
        throw VeltraneError(VeltraneError::kFailure, name + ": triangle " + std::to_string(t + 1) +
                                                         " names a vertex that the mesh lacks");
      corner[k] = &mesh.positions[3 * vertex];
    }
    Triangle(stored.positions, stored.normals, corner[0], corner[1], corner[2]);
  }
  // The colours repeat after the last one, and frames count in the turn because they share the
  // list.
  stored.colour = kPalette[_meshes.size() % (sizeof kPalette / sizeof kPalette[0])];
  return Add(std::move(stored));
}

std::size_t VeltraneScene::AddFrame(double size) {
  Mesh frame;
  frame.name = "placement frame";
  frame.colour = {1, 1, 1};  // the vertices' colours as they are
  // Half-widths, as the boxes extend both ways from zero: size 100 gives bars 8 thick running from
  // -4 to 100 and a cube 18 across, wide enough to cover where the bars meet.
  const float length = static_cast<float>(size), width = length * 0.04f, cube = length * 0.09f;
  const float axes[3][3] = {{0.85f, 0.15f, 0.12f}, {0.15f, 0.65f, 0.20f}, {0.15f, 0.30f, 0.90f}};
  for (int axis = 0; axis < 3; ++axis) {
    float lo[3] = {-width, -width, -width}, hi[3] = {width, width, width};
    hi[axis] = length;
    Cuboid(frame.positions, frame.normals, frame.colours, lo, hi, axes[axis]);
  }
  const float lo[3] = {-cube, -cube, -cube}, hi[3] = {cube, cube, cube};
  const float grey[3] = {0.35f, 0.35f, 0.38f};
  Cuboid(frame.positions, frame.normals, frame.colours, lo, hi, grey);
  return Add(std::move(frame));
}

std::size_t VeltraneScene::Add(Mesh mesh) {
  // Computed from the stored floats, so that the bounds Glb writes match the position data
  // exactly.
  mesh.box = Empty();
  for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
    const double point[3] = {mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]};
    Grow(mesh.box, point);
  }
  _meshes.push_back(std::move(mesh));
  return _meshes.size() - 1;
}

// mesh must be an index returned by AddMesh or AddFrame; it is stored unchecked, and Bounds uses
// it directly.
void VeltraneScene::Place(std::size_t mesh, const KORMathTransformation& absolute,
                          std::size_t occurrence) {
  // The page numbers occurrences as glTF's extras hold them: in 32 bits.
  if (occurrence > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw VeltraneError(VeltraneError::kBadInput, "more occurrences than a page can draw (" +
                                                      std::to_string(occurrence) + " and more)");
  // The empty braces zero the matrix, which leaves the bottom row's elements 3, 7 and 11 right
  // without being set.
  Node node{mesh, {}, occurrence};
  // Column-major order: row 1 of column 2 lands in element 9, and the translation fills 12 to 14.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row)
      node.matrix[static_cast<std::size_t>(4 * column + row)] = absolute.Rotation(row, column);
  for (int row = 0; row < 3; ++row)
    node.matrix[static_cast<std::size_t>(12 + row)] = absolute.Translation(row);
  node.matrix[15] = 1;
  _nodes.push_back(node);
}

// Transforms the eight corners of each mesh's box instead of its vertices, so a rotated mesh may
// get a box larger than its shape. With nothing placed the result is Empty().
VeltraneScene::Box VeltraneScene::Bounds() const {
  Box box = Empty();
  for (const Node& node : _nodes) {
    const Box& local = _meshes[node.mesh].box;
    for (int corner = 0; corner < 8; ++corner) {
      double p[3], world[3];
      // Bit i of corner picks max or min on axis i: corner 5 (binary 101) is max x, min y, max z.
      for (std::size_t i = 0; i < 3; ++i) p[i] = (corner >> i & 1) ? local[i + 3] : local[i];
      for (int row = 0; row < 3; ++row) {
        world[row] = node.matrix[static_cast<std::size_t>(12 + row)];
        for (int column = 0; column < 3; ++column)
          world[row] += node.matrix[static_cast<std::size_t>(4 * column + row)] * p[column];
      }
      Grow(box, world);
    }
  }
  return box;
}

std::string VeltraneScene::Glb(double metres) const {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "veltrane view";
  model.buffers.resize(1);
  for (const Mesh& mesh : _meshes) {
    tinygltf::Material material;
    material.name = mesh.name;
    material.pbrMetallicRoughness.baseColorFactor = {mesh.colour[0], mesh.colour[1], mesh.colour[2],
                                                     1.0};
    // glTF's default metal renders nearly black without an environment to reflect.
    material.pbrMetallicRoughness.metallicFactor = 0.05;
    material.pbrMetallicRoughness.roughnessFactor = 0.75;
    // STL files do not keep one winding, so both sides of a triangle are drawn.
    material.doubleSided = true;
    model.materials.push_back(material);

    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = static_cast<int>(model.materials.size() - 1);
    primitive.attributes["POSITION"] = Vec3Accessor(model, mesh.positions);
    // This reference must be used before the next Vec3Accessor call, whose push_back may
    // reallocate the accessors. glTF requires min and max on POSITION.
    tinygltf::Accessor& positions = model.accessors.back();
    positions.minValues = {mesh.box[0], mesh.box[1], mesh.box[2]};
    positions.maxValues = {mesh.box[3], mesh.box[4], mesh.box[5]};
    primitive.attributes["NORMAL"] = Vec3Accessor(model, mesh.normals);
    if (!mesh.colours.empty()) primitive.attributes["COLOR_0"] = Vec3Accessor(model, mesh.colours);
    tinygltf::Mesh gltfMesh;
    gltfMesh.name = mesh.name;
    gltfMesh.primitives.push_back(primitive);
    model.meshes.push_back(gltfMesh);
  }

  // The root: x stays, the document's z (up) becomes glTF's y, its y glTF's -z; scaled
  // from the document's unit to metres.
  const double scale = metres > 0 ? metres : 1.0;
  tinygltf::Node root;
  root.name = "veltrane";
  // Written column by column. With metres 0.001, the point (1000, 2000, 3000) becomes (1, 3, -2).
  root.matrix = {scale, 0, 0, 0, 0, 0, -scale, 0, 0, scale, 0, 0, 0, 0, 0, 1};
  // Must be the first node, since the children are attached to nodes[0] and the scene names node
  // 0.
  model.nodes.push_back(root);
  model.nodes.reserve(_nodes.size() + 1);
  for (const Node& node : _nodes) {
    tinygltf::Node gltfNode;
    gltfNode.mesh = static_cast<int>(node.mesh);
    gltfNode.matrix.assign(node.matrix.begin(), node.matrix.end());
    // The cast cannot overflow, because Place refuses an index above the largest int.
    gltfNode.extras = tinygltf::Value(tinygltf::Value::Object{
        {"occurrence", tinygltf::Value(static_cast<int>(node.occurrence))}});
    model.nodes.push_back(std::move(gltfNode));
    model.nodes[0].children.push_back(static_cast<int>(model.nodes.size() - 1));
  }
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  // The last two arguments turn pretty printing off and binary output on. The result can hold zero
  // bytes, so callers must go by the string's size.
  if (!writer.WriteGltfSceneToStream(&model, out, false, true))
    throw VeltraneError(VeltraneError::kFailure, "the scene could not be written as glTF");
  return out.str();
}
