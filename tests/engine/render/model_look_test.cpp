// A model's materials as the model view gives them to its mesh renderers: a glTF material's
// emitted colour and double-sidedness reach the engine's material, and a material without them
// keeps the defaults. The model is a binary glTF written by the test into a content folder of its own.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model_view.hpp"
#include "tests/support/glb_bytes.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using testing_support::Bytes;

// A .glb of one mesh of two triangles, each its own material: "Lamp" (lit from within, seen from
// both sides) and "Paint" (neither).
Bytes two_material_model() {
  Bytes bin;
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t indices[] = {0, 1, 2, 0};
  bin.resize(sizeof positions + sizeof indices);
  std::memcpy(bin.data(), positions, sizeof positions);
  std::memcpy(bin.data() + sizeof positions, indices, sizeof indices);
  std::string json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Sign", "mesh": 0}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0},
                               {"attributes": {"POSITION": 0}, "indices": 1, "material": 1}]}],
    "materials": [{"name": "Lamp", "emissiveFactor": [1, 0.5, 0.25], "doubleSided": true},
                  {"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.4, 0.6, 1]}}],
    "buffers": [{"byteLength": 44}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 44}],
    "accessors": [{"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                   "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 0, "byteOffset": 36, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
  return testing_support::glb(json, bin);
}

class ModelLookTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    content_ = std::make_unique<testing_support::TempDir>();
    namespace fs = std::filesystem;
    fs::create_directories(content_->path() / "scenes");
    fs::create_directories(content_->path() / "resources" / "Models");
    const Bytes bytes = two_material_model();
    std::ofstream(content_->path() / "resources" / "Models" / "Sign.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(content_->path() / "scenes" / "Signs.json")
        << R"({"objects": [{"name": "Sign", "components": [{"class": "ModelView", "model": "Models/Sign"}]}]})";
    content_root_ = content_->path();
    SceneTest::SetUp();
  }
  std::unique_ptr<testing_support::TempDir> content_;
};

TEST_F(ModelLookTest, EmittedColourAndDoubleSidednessReachTheMaterials) {
  ASSERT_TRUE(load("Signs"));
  engine::SceneObject* node = obj("Sign")->child("Sign");
  ASSERT_NE(node, nullptr);
  const auto* r = node->get<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->materials.size(), 2u);
  EXPECT_EQ(r->materials[0].emissive, engine::Colour(1, 0.5f, 0.25f, 1));
  EXPECT_TRUE(r->materials[0].two_sided);
  EXPECT_EQ(r->materials[1].emissive, engine::Colour(0, 0, 0, 1));
  EXPECT_FALSE(r->materials[1].two_sided);
  EXPECT_EQ(r->materials[1].colour, engine::Colour(0.2f, 0.4f, 0.6f, 1));
}

}  // namespace
