// Models from binary glTF files: a small model written here byte by byte (its JSON and its binary
// chunk) is read with its node tree, mesh, material and clip; and every kind of damaged or hostile
// file gives no model and a reason, never a crash or a read of another file.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/model.hpp"
#include "engine/core/clips.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model_view.hpp"
#include "engine/render/render_module.hpp"
#include "tests/support/glb_bytes.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using testing_support::Bytes;
using testing_support::glb;
using testing_support::put;

// The binary chunk of the good model: one triangle (positions, normals, uvs at 0, 36, 72),
// RGBA byte colours at 96, three short indices at 108, two key times at 116, two translations
// at 124, two rotations at 148.
Bytes triangle_bin() {
  Bytes b;
  put(b, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
  put(b, std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1});
  put(b, std::vector<float>{0, 0, 1, 0, 0, 1});
  put(b, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128});
  put(b, std::vector<std::uint16_t>{0, 1, 2, 0});
  put(b, std::vector<float>{0, 2});
  put(b, std::vector<float>{0, 0, 0, 0, 3, 0});
  put(b, std::vector<float>{0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f});
  return b;
}

// The good model's JSON with `change` spliced in place of the marker it names.
std::string triangle_json(const std::string& accessors_extra = "", const std::string& nodes = "",
                          const std::string& buffers = "") {
  const std::string default_nodes =
      R"([{"name": "Engine", "children": [1], "translation": [1, 2, 3]},
          {"name": "Wheel", "mesh": 0, "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2]}])";
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": )" +
         (nodes.empty() ? default_nodes : nodes) + R"(,
  "meshes": [{"name": "Wheelmesh", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "COLOR_0": 3},
              "indices": 4, "material": 0}]}],
  "materials": [{"name": "Paint", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.25, 1, 1]},
                 "emissiveFactor": [0.1, 0.2, 0.3], "doubleSided": true}],
  "animations": [{"name": "Roll", "samplers": [{"input": 5, "output": 6}, {"input": 5, "output": 7, "interpolation": "STEP"}],
                  "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                               {"sampler": 1, "target": {"node": 1, "path": "rotation"}}]}],
  "buffers": [)" +
         (buffers.empty() ? R"({"byteLength": 180})" : buffers) + R"(],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 180}],
  "accessors": [
    {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 0, "byteOffset": 72, "componentType": 5126, "count": 3, "type": "VEC2"},
    {"bufferView": 0, "byteOffset": 96, "componentType": 5121, "normalized": true, "count": 3, "type": "VEC4"},
    {"bufferView": 0, "byteOffset": 108, "componentType": 5123, "count": 3, "type": "SCALAR"},
    {"bufferView": 0, "byteOffset": 116, "componentType": 5126, "count": 2, "type": "SCALAR"},
    {"bufferView": 0, "byteOffset": 124, "componentType": 5126, "count": 2, "type": "VEC3"},
    {"bufferView": 0, "byteOffset": 148, "componentType": 5126, "count": 2, "type": "VEC4"})" +
         accessors_extra + "]}";
}

TEST(ModelTest, ReadsTheNodeTreeMeshMaterialAndClip) {
  std::string error;
  const auto model = engine::read_model_bytes(glb(triangle_json(), triangle_bin()), error);
  ASSERT_TRUE(model.has_value()) << error;
  ASSERT_EQ(model->nodes.size(), 2u);
  EXPECT_EQ(model->roots, std::vector<int>{0});
  const engine::ModelNode& engine_node = model->nodes[0];
  const engine::ModelNode& wheel = model->nodes[1];
  EXPECT_EQ(engine_node.name, "Engine");
  EXPECT_EQ(engine_node.children, std::vector<int>{1});
  // The file's axes are glTF's (+x to the model's left); the engine's +x is right: x is mirrored.
  EXPECT_EQ(engine_node.translation, engine::Vec3(-1, 2, 3));
  EXPECT_EQ(wheel.parent, 0);
  EXPECT_EQ(wheel.mesh, 0);
  EXPECT_NEAR(wheel.rotation.w, 0.7071068f, 1e-6f);
  EXPECT_NEAR(wheel.rotation.y, -0.7071068f, 1e-6f);
  EXPECT_EQ(wheel.scale, engine::Vec3(2));

  ASSERT_EQ(model->meshes.size(), 1u);
  ASSERT_EQ(model->meshes[0].primitives.size(), 1u);
  const engine::ModelPrimitive& p = model->meshes[0].primitives[0];
  EXPECT_EQ(p.positions, (std::vector<engine::Vec3>{{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(p.normals[2], engine::Vec3(0, 0, 1));
  EXPECT_EQ(p.uvs[1], engine::Vec2(1, 0));
  EXPECT_EQ(p.colours[0], engine::Colour(1, 0, 0, 1));
  EXPECT_NEAR(p.colours[2].a, 128 / 255.0f, 1e-6f);
  // Wound the other way, so that the mirrored triangle keeps its front face.
  EXPECT_EQ(p.indices, (std::vector<std::uint32_t>{0, 2, 1}));
  EXPECT_EQ(p.material, 0);

  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_EQ(model->materials[0].base_colour, engine::Colour(0.5f, 0.25f, 1, 1));
  EXPECT_NEAR(model->materials[0].emissive.z, 0.3f, 1e-6f);
  EXPECT_TRUE(model->materials[0].double_sided);
  EXPECT_EQ(model->materials[0].base_texture, -1);

  ASSERT_EQ(model->clips.size(), 1u);
  const engine::ModelClip& roll = model->clips[0];
  EXPECT_EQ(roll.name, "Roll");
  EXPECT_FLOAT_EQ(roll.length, 2);
  ASSERT_EQ(roll.channels.size(), 2u);
  EXPECT_EQ(roll.channels[0].property, engine::ModelChannel::Property::Translation);
  EXPECT_FALSE(roll.channels[0].step);
  EXPECT_EQ(roll.channels[0].values[1], glm::vec4(0, 3, 0, 0));
  EXPECT_EQ(roll.channels[1].property, engine::ModelChannel::Property::Rotation);
  EXPECT_TRUE(roll.channels[1].step);
  EXPECT_NEAR(roll.channels[1].values[1].w, 0.7071068f, 1e-6f);
}

TEST(ModelTest, ADamagedOrHostileFileGivesNoModelAndAReason) {
  const Bytes bin = triangle_bin();
  const std::string outside_buffer = R"({"byteLength": 180, "uri": "../../../../etc/passwd"})";
  struct Case {
    const char* what;
    Bytes file;
    const char* says;
  };
  Bytes truncated = glb(triangle_json(), bin);
  truncated.resize(truncated.size() / 2);
  const Case cases[] = {
      {"not a model", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a binary glTF"},
      {"too short", Bytes{'g', 'l', 'T'}, "not a binary glTF"},
      {"cut off half way", truncated, ""},
      {"an accessor past its buffer",
       glb(triangle_json(R"(, {"bufferView": 0, "byteOffset": 170, "componentType": 5126, "count": 3, "type": "VEC3"})")
               .replace(triangle_json().find(R"("POSITION": 0)"), 13, R"("POSITION": 8)"),
           bin),
       "reaches outside its buffer"},
      {"an index past the vertices",
       glb(triangle_json(),
           [&] {
             Bytes b = bin;
             b[108] = 7;
             return b;
           }()),
       "past the vertices"},
      {"a child that is missing",
       glb(triangle_json("", R"([{"name": "A", "children": [5]}, {"name": "B", "mesh": 0}])"), bin), "missing child"},
      {"a loop in the tree",
       glb(triangle_json("", R"([{"name": "A", "children": [1]}, {"name": "B", "children": [0]}])"), bin), ""},
      {"an outside file as its buffer", glb(triangle_json("", "", outside_buffer), {}), "outside file"},
      {"a node with a mesh that is missing",
       glb(triangle_json("", R"([{"name": "A", "children": [1]}, {"name": "B", "mesh": 3}])"), bin), "missing mesh"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto model = engine::read_model_bytes(c.file, error);
    EXPECT_FALSE(model.has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ModelTest, AFileThatMakesTheLoaderThrowIsRefusedLikeAnyDamagedOne) {
  // Found by the fuzzer: the glTF loader itself throws on it.
  std::string error;
  EXPECT_FALSE(engine::read_model(STOPLINE_FIXTURES_DIR "/models/loader_throws.glb", error).has_value());
  EXPECT_NE(error.find("not a readable glTF file"), std::string::npos) << error;
}

TEST(ModelTest, AFileOnDiskIsReadWholeAndAMissingOneSaysSo) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "Wheel.glb";
  const Bytes bytes = glb(triangle_json(), triangle_bin());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::string error;
  EXPECT_TRUE(engine::read_model(file, error).has_value()) << error;
  EXPECT_FALSE(engine::read_model(dir.path() / "None.glb", error).has_value());
  EXPECT_EQ(error, "cannot be read");
}

// A content folder of the test's own: the model as Models/Wheel.glb, a scene that shows it in
// front of the camera, and a scene that names a model that is not there.
class ModelViewTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    content_ = std::make_unique<testing_support::TempDir>();
    namespace fs = std::filesystem;
    fs::create_directories(content_->path() / "scenes");
    fs::create_directories(content_->path() / "resources" / "Models");
    const Bytes bytes = glb(triangle_json(), triangle_bin());
    std::ofstream(content_->path() / "resources" / "Models" / "Wheel.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(content_->path() / "scenes" / "Shown.json") << R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [-8, 0.6, -0.6], "rotation": [0, 90, 0], "components": [{"class": "Camera", "sky": [0, 0, 0, 1]}]},
      {"name": "Sun", "components": [{"class": "Light", "intensity": 0, "ambient": [1, 1, 1, 1]}]},
      {"name": "Shown", "position": [-1, -2, -3], "components": [{"class": "ModelView", "model": "Models/Wheel"}]},
      {"name": "Played", "position": [0, 50, 0], "components": [{"class": "ModelView", "model": "Models/Wheel"},
        {"class": "ClipPlayer", "clips": ["Models/Wheel/Roll"], "playing": "Roll", "loop": false}]}]})";
    std::ofstream(content_->path() / "scenes" / "Staged.json") << R"({"objects": [
      {"name": "Tree", "components": [{"class": "ModelView", "model": "Models/Wheel", "shown_to": 200,
        "far_model": "Models/Wheel", "far_from": 30}]}]})";
    std::ofstream(content_->path() / "scenes" / "Missing.json")
        << R"({"objects": [{"name": "Shown", "components": [{"class": "ModelView", "model": "Models/None"}]}]})";
    content_root_ = content_->path();
    SceneTest::SetUp();
  }
  std::unique_ptr<testing_support::TempDir> content_;
};

TEST_F(ModelViewTest, TheNodeTreeIsBuiltWithItsMeshMaterialAndVertexColours) {
  ASSERT_TRUE(load("Shown"));
  engine::SceneObject* root = obj("Shown");
  ASSERT_NE(root->get<engine::ModelView>()->loaded(), nullptr);
  engine::SceneObject* engine_node = root->child("Engine");
  ASSERT_NE(engine_node, nullptr);
  engine::SceneObject* wheel = engine_node->child("Wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(engine_node->local_position(), engine::Vec3(-1, 2, 3));
  EXPECT_EQ(wheel->local_scale(), engine::Vec3(2));
  auto* r = wheel->get<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->materials[0].colour, engine::Colour(0.5f, 0.25f, 1, 1));
  const auto mesh = engine::find_mesh(r->mesh);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertices.size(), 3u);
  EXPECT_EQ(mesh->vertices[0].colour, engine::Colour(1, 0, 0, 1));
  EXPECT_EQ(mesh->vertices[1].colour, engine::Colour(0, 1, 0, 1));
  // Drawn: the model's painted triangle in front of the camera, tinted by its material.
  frames(1);
  auto* render = rt_->module<engine::RenderModule>();
  ASSERT_NE(render, nullptr);
  const engine::Image picture = testing_support::shot(*render);
  ASSERT_GT(picture.width, 0);
  // Its corners are red, green and blue under a lilac material: red shows near one corner and
  // blue near another only if the vertices' colours are blended across it.
  int lit = 0, reddish = 0, bluish = 0;
  for (int y = 0; y < picture.height; y += 4)
    for (int x = 0; x < picture.width; x += 4) {
      const engine::Vec3 at(static_cast<float>(x), static_cast<float>(y), 0);
      lit += picture.pixel(x, y)[0] + picture.pixel(x, y)[1] + picture.pixel(x, y)[2] > 30;
      reddish += testing_support::dominated_by(picture, at, 0);
      bluish += testing_support::dominated_by(picture, at, 2);
    }
  EXPECT_GT(lit, 20) << "the triangle is not on the screen";
  EXPECT_GT(reddish, 0);
  EXPECT_GT(bluish, 0);
}

TEST_F(ModelViewTest, TheModelsClipsPlayOnTheNodesBuilt) {
  ASSERT_TRUE(load("Shown"));
  engine::SceneObject* wheel = obj("Played")->child("Engine")->child("Wheel");
  ASSERT_NE(wheel, nullptr);
  auto& player = behaviour<engine::ClipPlayer>("Played");
  frames(1);
  EXPECT_TRUE(player.has_clip("Roll"));
  struct Seen {
    float at, y;
    bool turned;
  };
  // The translation is blended, 0 to 3 over two seconds; the rotation is stepped: a quarter turn
  // only at the second key.
  float t = kFrame;
  for (const Seen& s : {Seen{0.5f, 0.75f, false}, Seen{1.5f, 2.25f, false}, Seen{2.2f, 3, true}}) {
    while (t + 1e-4f < s.at) frames(1), t += kFrame;
    EXPECT_NEAR(wheel->local_position().y, s.y, 0.03f) << s.at;
    const float turn = glm::degrees(glm::angle(wheel->local_rotation()));
    EXPECT_NEAR(turn, s.turned ? 90.0f : 0.0f, 0.5f) << s.at;
  }
  // The model shown without a player keeps its own pose.
  EXPECT_EQ(obj("Shown")->child("Engine")->child("Wheel")->local_position(), engine::Vec3(0));
}

// A far stand-in is built below "Far" and takes over where the model stops: one of the two is
// drawn at any distance up to the model's last.
TEST_F(ModelViewTest, AFarStandInTakesOverWhereTheModelStops) {
  ASSERT_TRUE(load("Staged"));
  engine::SceneObject* tree = obj("Tree");
  const auto* near = tree->child("Engine")->child("Wheel")->get<engine::MeshRenderer>();
  ASSERT_NE(tree->child("Far"), nullptr);
  const auto* far = tree->child("Far")->child("Engine")->child("Wheel")->get<engine::MeshRenderer>();
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(near->shown_from, 0);
  EXPECT_EQ(near->shown_to, 30);
  EXPECT_EQ(far->shown_from, 30);
  EXPECT_EQ(far->shown_to, 200);
  // Without a stand-in the model is drawn all the way out.
  ASSERT_TRUE(load("Shown"));
  EXPECT_EQ(obj("Shown")->child("Far"), nullptr);
}

TEST_F(ModelViewTest, AMissingModelIsOneWarningAndBuildsNothing) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(load("Missing"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Models/None"), std::string::npos) << err;
  EXPECT_TRUE(obj("Shown")->children().empty());
}

// A model of `count` nodes and nothing else, side by side or each the child of the one before.
std::string nodes_json(std::size_t count, bool chain) {
  std::string nodes;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) nodes += ',';
    nodes += chain && i + 1 < count ? "{\"children\": [" + std::to_string(i + 1) + "]}" : "{}";
  }
  return R"({"asset": {"version": "2.0"}, "nodes": [)" + nodes + "]}";
}

TEST(ModelTest, TheNodesAndTheTreesDepthAreBoundedAndTheBoundItselfIsRead) {
  struct Case {
    const char* what;
    std::string json;
    const char* says;  // "" for a model that is read
  };
  std::string accessors;
  for (std::size_t i = 0; i <= engine::kModelMaxListEntries; ++i)
    accessors +=
        std::string(i ? "," : "") + R"({"bufferView": 0, "componentType": 5126, "count": 1, "type": "SCALAR"})";
  const Case cases[] = {
      {"as many nodes as a model may hold", nodes_json(engine::kModelMaxNodes, false), ""},
      {"one node more", nodes_json(engine::kModelMaxNodes + 1, false), "more than 4096 nodes"},
      {"a chain as deep as a model may be", nodes_json(engine::kModelMaxDepth, true), ""},
      {"a chain one deeper", nodes_json(engine::kModelMaxDepth + 1, true), "more than 64 nodes deep"},
      {"a chain of every node a model may hold", nodes_json(engine::kModelMaxNodes, true), "more than 64 nodes deep"},
      {"too many accessors", R"({"asset": {"version": "2.0"}, "accessors": [)" + accessors + "]}",
       "more than 4096 accessors"},
      // The lists are counted before the loader reads the file: the text breaks after the nodes,
      // and what is said is the nodes, not the break.
      {"too many nodes in a file that breaks after them",
       nodes_json(engine::kModelMaxNodes + 1, false)
               .substr(0, nodes_json(engine::kModelMaxNodes + 1, false).size() - 1) +
           R"(, "scenes": [)",
       "more than 4096 nodes"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto model = engine::read_model_bytes(glb(c.json, {}), error);
    if (*c.says == '\0') {
      ASSERT_TRUE(model.has_value()) << c.what << ": " << error;
      EXPECT_EQ(model->nodes.size(),
                c.json.find("children") == std::string::npos ? engine::kModelMaxNodes : engine::kModelMaxDepth)
          << c.what;
    } else {
      EXPECT_FALSE(model.has_value()) << c.what;
      EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
  }
}

// How many lines of `text` hold `needle`.
int lines_with(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    n += text.substr(at, end - at).find(needle) != std::string::npos;
    at = end + 1;
  }
  return n;
}

// A content folder of the test's own, whose models and scenes each test writes: the scene
// "NAME" of `count` objects NAME1, NAME2 ... each placing `model`.
class ModelPlacementTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    content_ = std::make_unique<testing_support::TempDir>();
    std::filesystem::create_directories(content_->path() / "scenes");
    std::filesystem::create_directories(content_->path() / "resources" / "Models");
    content_root_ = content_->path();
    SceneTest::SetUp();
  }
  std::filesystem::path model_file(const std::string& name) const {
    return content_->path() / "resources" / "Models" / (name + ".glb");
  }
  void write_model(const std::string& name, const Bytes& bytes) const {
    std::ofstream(model_file(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void write_scene(const std::string& name, const std::string& model, int count) const {
    std::string objects;
    for (int i = 1; i <= count; ++i)
      objects += std::string(i > 1 ? "," : "") + R"({"name": ")" + name + std::to_string(i) +
                 R"(", "components": [{"class": "ModelView", "model": "Models/)" + model + R"("}]})";
    std::ofstream(content_->path() / "scenes" / (name + ".json")) << R"({"objects": [)" + objects + "]}";
  }
  // A new runtime on the same content folder, as the next start of the game would be.
  void restart() {
    SceneTest::TearDown();
    SceneTest::SetUp();
  }
  std::unique_ptr<testing_support::TempDir> content_;
};

TEST_F(ModelPlacementTest, PlacementsOfOneFileShareOneModelReadOnce) {
  write_model("Wheel", glb(triangle_json(), triangle_bin()));
  write_scene("Row", "Wheel", 20);
  ASSERT_TRUE(load("Row"));
  const std::shared_ptr<const engine::Model> first = obj("Row1")->get<engine::ModelView>()->loaded();
  ASSERT_NE(first, nullptr);
  for (int i = 2; i <= 20; ++i) {
    const std::string name = "Row" + std::to_string(i);
    EXPECT_EQ(obj(name)->get<engine::ModelView>()->loaded(), first) << name;
    ASSERT_NE(obj(name)->child("Engine"), nullptr) << name;
    EXPECT_NE(obj(name)->child("Engine")->child("Wheel"), nullptr) << name;
  }
  // A scene loaded again keeps the model read.
  ASSERT_TRUE(load("Row"));
  EXPECT_EQ(obj("Row1")->get<engine::ModelView>()->loaded(), first);
}

TEST_F(ModelPlacementTest, AFileChangedIsReadAgainAndTheNextRuntimeReadsItsOwn) {
  write_model("Wheel", glb(triangle_json(), triangle_bin()));
  write_scene("Row", "Wheel", 2);
  ASSERT_TRUE(load("Row"));
  ASSERT_NE(obj("Row1")->child("Engine"), nullptr);
  // Rewritten as another tree (of another size, whatever the grain of the file's time): the next
  // load of the scene shows it.
  const std::string renamed = R"([{"name": "Boiler", "children": [1]}, {"name": "Wheel", "mesh": 0}])";
  write_model("Wheel", glb(triangle_json("", renamed), triangle_bin()));
  ASSERT_TRUE(load("Row"));
  EXPECT_EQ(obj("Row1")->child("Engine"), nullptr);
  ASSERT_NE(obj("Row2")->child("Boiler"), nullptr);
  EXPECT_NE(obj("Row2")->child("Boiler")->child("Wheel"), nullptr);
  // A runtime of its own reads what the folder holds now, never what an earlier one kept: this tree
  // is the size of the last, so only a cache that goes with its runtime tells them apart.
  const std::string again = R"([{"name": "Tender", "children": [1]}, {"name": "Wheel", "mesh": 0}])";
  write_model("Wheel", glb(triangle_json("", again), triangle_bin()));
  restart();
  ASSERT_TRUE(load("Row"));
  EXPECT_EQ(obj("Row1")->child("Boiler"), nullptr);
  EXPECT_NE(obj("Row1")->child("Tender"), nullptr);
}

TEST_F(ModelPlacementTest, ABrokenModelPlacedManyTimesIsOneWarningNamingItAndBuildsNothing) {
  struct Case {
    const char* what;
    Bytes file;
    const char* says;
  };
  const Case cases[] = {
      {"not a model", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a binary glTF"},
      {"over the node limit", glb(nodes_json(engine::kModelMaxNodes + 1, false), {}), "more than 4096 nodes"},
      {"too deep", glb(nodes_json(engine::kModelMaxDepth + 1, true), {}), "more than 64 nodes deep"},
  };
  for (const Case& c : cases) {
    write_model("Broken", c.file);
    write_scene("Broken", "Broken", 8);
    const std::string file = model_file("Broken").string();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load("Broken")) << c.what;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_with(err, file), 1) << c.what << ":\n" << err;
    EXPECT_EQ(lines_with(err, c.says), 1) << c.what << ":\n" << err;
    EXPECT_EQ(lines_with(err, "\"Broken1\""), 1) << c.what << ": the first placement is named\n" << err;
    for (int i = 1; i <= 8; ++i) {
      EXPECT_TRUE(obj("Broken" + std::to_string(i))->children().empty()) << c.what << " " << i;
      EXPECT_EQ(obj("Broken" + std::to_string(i))->get<engine::ModelView>()->loaded(), nullptr) << c.what;
    }
    // The next scene's placements are new: they hear of it again, once.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load("Broken")) << c.what;
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines_with(err, file), 1) << c.what << ":\n" << err;
    restart();
  }
}

TEST_F(ModelPlacementTest, TheObjectsModelsBuildAreBoundedAndGivenBackWhenTheirPlacementsGo) {
  // Each placement builds the model's every node: twelve of these fit the budget, the thirteenth
  // does not.
  constexpr std::size_t kNodes = engine::kModelMaxNodes;
  constexpr int kFit = static_cast<int>(engine::kModelObjectBudget / kNodes);
  static_assert(kFit >= 2 && kFit < 40, "a budget that this test's model does not probe");
  write_model("Crowd", glb(nodes_json(kNodes, false), {}));
  write_model("Wheel", glb(triangle_json(), triangle_bin()));
  write_scene("Crowd", "Crowd", kFit + 3);
  write_scene("Row", "Wheel", 1);
  const std::size_t before = rt_->world.size();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(load("Crowd"));
  std::string err = testing::internal::GetCapturedStderr();
  for (int i = 1; i <= kFit + 3; ++i) {
    const std::string name = "Crowd" + std::to_string(i);
    EXPECT_EQ(obj(name)->children().size(), i <= kFit ? kNodes : 0u) << name;
  }
  EXPECT_LE(rt_->world.size() - before, engine::kModelObjectBudget + kFit + 3);
  // One line, naming the scene, the placement that went over and its model; none for the others.
  const std::string over = "\"Crowd" + std::to_string(kFit + 1) + "\"";
  EXPECT_EQ(lines_with(err, "scene \"Crowd\""), 1) << err;
  EXPECT_EQ(lines_with(err, over), 1) << err;
  EXPECT_EQ(lines_with(err, "Models/Crowd"), 1) << err;
  EXPECT_EQ(lines_with(err, "\"Crowd" + std::to_string(kFit + 2) + "\""), 0) << err;
  // The crowd's objects go with its scene: the next scenes have the whole budget again.
  ASSERT_TRUE(load("Row"));
  EXPECT_NE(obj("Row1")->child("Engine"), nullptr);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(load("Crowd"));
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(obj("Crowd" + std::to_string(kFit))->children().size(), kNodes);
  EXPECT_TRUE(obj("Crowd" + std::to_string(kFit + 1))->children().empty());
  EXPECT_EQ(lines_with(err, over), 1) << err;
}

}  // namespace
