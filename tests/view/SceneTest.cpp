// The glTF scene of view, read back with tinygltf's own loader: one mesh per
// representation shared by the nodes of its occurrences, each node placed at its
// occurrence's absolute placement and naming the occurrence, under a root node that
// turns the document's frame (Z up, its unit) into glTF's (Y up, metres).
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "VeltraneError.h"
#include "VeltraneScene.h"

namespace {

// A unit square in z = 0 by four indexed vertices, and one loose triangle.
VeltraneMesh Square() {
  VeltraneMesh mesh;
  mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}
VeltraneMesh Triangle() {
  VeltraneMesh mesh;
  mesh.positions = {0, 0, 1, 2, 0, 1, 0, 3, 1};
  return mesh;
}

// A quarter turn about z, then (10, 20, 30).
KORMathTransformation Turned() {
  const double rotation[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const double translation[3] = {10, 20, 30};
  return KORMathTransformation(rotation, translation);
}

tinygltf::Model Read(const std::string& glb) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string error, warning;
  const bool read = loader.LoadBinaryFromMemory(&model, &error, &warning,
                                                reinterpret_cast<const unsigned char*>(glb.data()),
                                                static_cast<unsigned int>(glb.size()));
  EXPECT_TRUE(read) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(warning, "");
  return model;
}

std::vector<float> Floats(const tinygltf::Model& model, int accessor) {
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(accessor)];
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  std::vector<float> values(a.count * 3);
  std::memcpy(values.data(),
              model.buffers[static_cast<std::size_t>(view.buffer)].data.data() + view.byteOffset +
                  a.byteOffset,
              values.size() * sizeof(float));
  return values;
}

}  // namespace

TEST(Scene, SharesOneMeshAmongItsOccurrencesAndPlacesEach) {
  VeltraneScene scene;
  const std::size_t square = scene.AddMesh("square", Square());
  const std::size_t triangle = scene.AddMesh("triangle", Triangle());
  const std::size_t frame = scene.AddFrame(5);
  scene.Place(square, KORMathTransformation(), 3);
  scene.Place(square, Turned(), 7);
  scene.Place(triangle, KORMathTransformation::FromTranslation(-1, 0, 0), 8);
  scene.Place(frame, KORMathTransformation::FromTranslation(0, 0, 100), 9);
  const tinygltf::Model model = Read(scene.Glb(0.001));

  EXPECT_EQ(model.asset.version, "2.0");
  ASSERT_EQ(model.scenes.size(), 1u);
  EXPECT_EQ(model.scenes[0].nodes, std::vector<int>{0});
  ASSERT_EQ(model.nodes.size(), 5u);
  // x stays, z becomes y, y becomes -z; millimetres become metres.
  EXPECT_EQ(model.nodes[0].matrix,
            (std::vector<double>{0.001, 0, 0, 0, 0, 0, -0.001, 0, 0, 0.001, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(model.nodes[0].children, (std::vector<int>{1, 2, 3, 4}));
  const struct {
    int mesh;
    int occurrence;
    std::vector<double> matrix;  // column by column
  } nodes[] = {
      {0, 3, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {0, 7, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}},
      {1, 8, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}},
      {2, 9, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 100, 1}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const tinygltf::Node& node = model.nodes[i + 1];
    EXPECT_EQ(node.mesh, nodes[i].mesh);
    EXPECT_EQ(node.matrix, nodes[i].matrix);
    ASSERT_TRUE(node.extras.Has("occurrence"));
    EXPECT_EQ(node.extras.Get("occurrence").GetNumberAsInt(), nodes[i].occurrence);
  }

  ASSERT_EQ(model.meshes.size(), 3u);
  const struct {
    const char* name;
    std::size_t vertices;  // three a triangle, each with its face's normal
    std::vector<double> min, max;
    std::vector<float> normal;  // of the first vertex
    bool coloured;
  } meshes[] = {
      {"square", 6, {0, 0, 0}, {1, 1, 0}, {0, 0, 1}, false},
      {"triangle", 3, {0, 0, 1}, {2, 3, 1}, {0, 0, 1}, false},
      {"placement frame", 144, {-0.45, -0.45, -0.45}, {5, 5, 5}, {}, true},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(meshes[i].name);
    ASSERT_EQ(model.meshes[i].primitives.size(), 1u);
    const tinygltf::Primitive& primitive = model.meshes[i].primitives[0];
    EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
    const tinygltf::Accessor& positions =
        model.accessors[static_cast<std::size_t>(primitive.attributes.at("POSITION"))];
    EXPECT_EQ(positions.count, meshes[i].vertices);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(positions.minValues[axis], meshes[i].min[axis], 1e-6);
      EXPECT_NEAR(positions.maxValues[axis], meshes[i].max[axis], 1e-6);
    }
    const std::vector<float> normals = Floats(model, primitive.attributes.at("NORMAL"));
    ASSERT_EQ(normals.size(), 3 * meshes[i].vertices);
    for (std::size_t v = 0; v < meshes[i].vertices; ++v)
      EXPECT_NEAR(std::hypot(normals[3 * v], normals[3 * v + 1], normals[3 * v + 2]), 1, 1e-6);
    if (!meshes[i].normal.empty()) {
      EXPECT_EQ(std::vector<float>(normals.begin(), normals.begin() + 3), meshes[i].normal);
    }
    EXPECT_EQ(primitive.attributes.count("COLOR_0"), meshes[i].coloured ? 1u : 0u);
    const tinygltf::Material& material =
        model.materials[static_cast<std::size_t>(primitive.material)];
    EXPECT_EQ(material.pbrMetallicRoughness.metallicFactor, 0.05);
    EXPECT_TRUE(material.doubleSided);
  }
  // The square's corners as given, its triangles in the order of the indices.
  EXPECT_EQ(Floats(model, model.meshes[0].primitives[0].attributes.at("POSITION")),
            (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0}));
  // The two meshes of different representations have colours of their own.
  EXPECT_NE(model.materials[0].pbrMetallicRoughness.baseColorFactor,
            model.materials[1].pbrMetallicRoughness.baseColorFactor);

  // What is placed, where it is placed: the turned square spans x 9..10, y 20..21; the
  // frame's cube reaches 0.45 around its origin.
  const VeltraneScene::Box box = scene.Bounds();
  const VeltraneScene::Box expected = {-1, -0.45, 0, 10, 21, 105};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(box[i], expected[i], 1e-6) << i;
}

TEST(Scene, KeepsLengthsOfAStructureWithoutAUnitAndRefusesABrokenMesh) {
  VeltraneScene scene;
  scene.Place(scene.AddMesh("t", Triangle()), KORMathTransformation(), 1);
  EXPECT_EQ(Read(scene.Glb(0)).nodes[0].matrix,
            (std::vector<double>{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}));

  VeltraneMesh broken = Square();
  broken.indices.back() = 4;
  try {
    scene.AddMesh("broken", broken);
    ADD_FAILURE() << "added";
  } catch (const VeltraneError& e) {
    EXPECT_EQ(std::string(e.what()), "broken: triangle 2 names a vertex that the mesh lacks");
  }
}
