// Static batches: the scenery below a StaticBatch is drawn in one draw per cell and material and
// looks as it did unmerged; what may move or is see-through is left to draw itself; the merged
// geometry follows its root; batches keep apart and go with their scene.
//
// Each fixture scene (tests/fixtures/content/scenes/Batch*.json) is copied into a content folder
// of the test's own beside a twin without its StaticBatch components ("Plain" + name), the picture
// the batch must not change; the folder also holds the textures and the model the scenes use.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/image_loader.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "tests/support/glb_bytes.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;
namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::put;

// A binary glTF of one node ("Panel", raised and scaled) whose mesh is a green square of 2 x 2
// facing -z, wound both ways so that it shows from either side.
Bytes panel_model() {
  Bytes bin;
  put(bin, std::vector<float>{-1, 0, 0, 1, 0, 0, 1, 2, 0, -1, 2, 0});
  put(bin, std::vector<float>{0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1});
  put(bin, std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
  std::string json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "Panel", "mesh": 0, "translation": [0, 0.5, 0], "scale": [1.5, 1.5, 1.5]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.8, 0.3, 1]}}],
    "buffers": [{"byteLength": 120}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 120}],
    "accessors": [
      {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
      {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC3"},
      {"bufferView": 0, "byteOffset": 96, "componentType": 5123, "count": 12, "type": "SCALAR"}]})";
  return testing_support::glb(json, bin);
}

// A texture of 8 x 8 pixels: stripes of two colours, or a chequer.
Image pattern(bool checks) {
  Image img;
  img.width = img.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool on = checks ? ((x / 2 + y / 2) % 2 == 0) : (x / 2 % 2 == 0);
      const std::uint8_t c[4] = {static_cast<std::uint8_t>(on ? 230 : 40), static_cast<std::uint8_t>(on ? 200 : 60),
                                 static_cast<std::uint8_t>(on ? 60 : 160), 255};
      img.rgba.insert(img.rgba.end(), c, c + 4);
    }
  return img;
}

void strip_batches(nlohmann::json& object) {
  if (object.contains("components")) {
    auto& list = object["components"];
    for (auto it = list.begin(); it != list.end();) it = (*it)["class"] == "StaticBatch" ? list.erase(it) : it + 1;
  }
  if (object.contains("children"))
    for (auto& c : object["children"]) strip_batches(c);
}

// Pixels whose colour differs by more than `tolerance` in a channel.
int differing_pixels(const Image& a, const Image& b, int tolerance = 8) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c])) > tolerance) {
          ++n;
          break;
        }
  return n;
}

// Pixels that are not the sky: how much of the picture the scene fills.
int scene_pixels(const Image& img, const Colour& sky) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      if (std::abs(p[0] - sky.r * 255) + std::abs(p[1] - sky.g * 255) + std::abs(p[2] - sky.b * 255) > 12) ++n;
    }
  return n;
}

class StaticBatchTest : public testing_support::SceneTest {
 protected:
  static constexpr int kW = 320, kH = 180;
  // Edges of triangles placed by the CPU rather than by the GPU may fall a pixel apart.
  static constexpr int kEdgePixels = kW * kH / 500;

  void SetUp() override {
    content_ = std::make_unique<testing_support::TempDir>();
    const fs::path scenes = content_->path() / "scenes", looks = content_->path() / "resources" / "Batch";
    fs::create_directories(scenes);
    fs::create_directories(looks);
    const fs::path fixtures = fs::path(STOPLINE_FIXTURES_DIR) / "content" / "scenes";
    fs::copy_file(fixtures / "Empty.json", scenes / "Empty.json");
    for (const auto& entry : fs::directory_iterator(fixtures)) {
      const std::string name = entry.path().stem().string();
      if (name.rfind("Batch", 0) != 0) continue;
      fs::copy_file(entry.path(), scenes / entry.path().filename());
      nlohmann::json scene = nlohmann::json::parse(std::ifstream(entry.path()));
      for (auto& o : scene["objects"]) strip_batches(o);
      std::ofstream(scenes / ("Plain" + name + ".json")) << scene.dump(1);
    }
    ASSERT_EQ(write_png(looks / "Stripes.png", pattern(false)), "");
    ASSERT_EQ(write_png(looks / "Checks.png", pattern(true)), "");
    const Bytes model = panel_model();
    std::ofstream(looks / "Panel.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(model.data()), static_cast<std::streamsize>(model.size()));
    content_root_ = content_->path();
    SceneTest::SetUp();
    rt_->set_screen_size(kW, kH);
    render_ = rt_->module<RenderModule>();
    ASSERT_NE(render_, nullptr);
  }

  Image shot() { return testing_support::shot(*render_); }
  Renderer& renderer() { return testing_support::renderer_of(*render_); }
  int draws() { return renderer().last_counts().draws; }
  StaticBatch& batch(const std::string& name) {
    auto* b = obj(name)->get<StaticBatch>();
    if (!b) throw std::runtime_error("no batch on " + name);
    return *b;
  }
  // The scene without its batches: its picture and its draws, at full detail when asked.
  struct Seen {
    Image picture;
    int draws;
  };
  Seen plain(const std::string& scene) {
    EXPECT_TRUE(load("Plain" + scene));
    frames(1);
    Image img = shot();
    return {img, draws()};
  }

  std::unique_ptr<testing_support::TempDir> content_;
  RenderModule* render_ = nullptr;
};

TEST_F(StaticBatchTest, SceneryMergesIntoOneDrawPerCellAndMaterialAndLooksTheSame) {
  struct Case {
    const char* scene;
    int parts;          // mesh renderers below the batch
    int batched_draws;  // cells x kinds of material
  };
  const Case cases[] = {
      {"Batchboxes", 13, 1},    // twelve shapes of twelve colours and the ground, one cell
      {"Batchcells", 6, 3},     // five blocks and the ground in three cells of 64 m
      {"Batchtextured", 8, 3},  // plain colours, one texture at two tilings and offsets, another texture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Seen before = plain(c.scene);
    EXPECT_EQ(before.draws, c.parts);
    ASSERT_TRUE(load(c.scene));
    frames(1);
    const Image after = shot();
    EXPECT_EQ(draws(), c.batched_draws);
    EXPECT_EQ(batch("Scenery").merged_renderers(), static_cast<std::size_t>(c.parts));
    EXPECT_EQ(batch("Scenery").left_alone(), 0u);
    const Colour sky = Camera::main()->sky;
    EXPECT_GT(scene_pixels(after, sky), kW * kH / 20) << "the scenery is on the screen";
    EXPECT_LE(differing_pixels(before.picture, after), kEdgePixels);
    // Each shape is still seen in its own colour: one hidden original drawn by no one would be sky.
    for (SceneObject* o : rt_->world.objects()) {
      const auto* r = o->get<MeshRenderer>();
      if (!r || o->parent() != obj("Scenery") || r->mesh.rfind("batch:", 0) == 0) continue;
      EXPECT_FALSE(r->visible) << o->name << " is merged, so hidden";
    }
  }
}

// Cells out of view, or wholly beyond the fog, are left out as the parts in them would be.
TEST_F(StaticBatchTest, CellsOutOfViewOrBeyondTheFogAreNotDrawn) {
  struct Case {
    const char* what;
    Vec3 camera;
    float fog_end;
    int draws;  // of the three cells
  };
  const Case cases[] = {
      {"looking at the right-hand cell, the left-hand one behind the view's edge", {75, 8, -15}, 400, 2},
      {"above the middle cell, the fog ending 40 m away", {0, 10, 10}, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto place = [&] {
      obj("Main Camera")->set_position(c.camera);
      obj("Main Camera")->set_rotation(Quat(1, 0, 0, 0));
      obj("Haze")->get<Fog>()->end = c.fog_end;
      obj("Haze")->get<Fog>()->start = c.fog_end / 2;
    };
    ASSERT_TRUE(load("PlainBatchcells"));
    place();
    frames(1);
    const Image before = shot();
    ASSERT_TRUE(load("Batchcells"));
    place();
    frames(1);
    const Image after = shot();
    EXPECT_EQ(draws(), c.draws);
    EXPECT_LE(differing_pixels(before, after), kEdgePixels);
  }
}

TEST_F(StaticBatchTest, WhatMayMoveOrIsSeeThroughIsLeftToDrawItself) {
  const Seen before = plain("Batchmixed");
  ASSERT_TRUE(load("Batchmixed"));
  frames(1);
  const Image after = shot();
  struct Case {
    const char* object;
    bool merged;
  };
  const Case cases[] = {
      {"Plain", true},    {"Fenced", true},  // a collider with no body is fixed scenery
      {"Counted", false},                    // a behaviour
      {"Glass", false},                      // see-through
      {"Holder", false},                     // a behaviour below it
      {"Ticking", false}, {"Body", false},   // a rigid body
      {"Carried", false},                    // carried by one
      {"Asleep", false},                     // inactive: it may wake up
      {"Hidden", false},                     // hidden: it may be shown
  };
  std::size_t merged = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    SceneObject* o = obj(c.object);
    ASSERT_NE(o, nullptr);
    const bool shown = o->get<MeshRenderer>()->visible;
    if (c.merged) ++merged;
    EXPECT_EQ(shown, !c.merged && std::string(c.object) != "Hidden");
  }
  const StaticBatch& b = batch("Scenery");
  EXPECT_EQ(b.merged_renderers(), merged);
  EXPECT_EQ(b.left_alone(), std::size(cases) - merged);
  // The merged pair is one draw; the six shown and left alone keep one each (the sleeping and the
  // hidden one are not drawn), and the picture, glass over boxes included, is as before.
  EXPECT_EQ(before.draws, 8);
  EXPECT_EQ(draws(), 7);
  EXPECT_LE(differing_pixels(before.picture, after), kEdgePixels);
  // What was left alone still answers to its own: the glass hidden is gone from the picture.
  obj("Glass")->get<MeshRenderer>()->visible = false;
  const Image without_glass = shot();
  EXPECT_GT(differing_pixels(after, without_glass), kEdgePixels);
  // And the sleeper, woken, is drawn by its own renderer.
  obj("Glass")->get<MeshRenderer>()->visible = true;
  obj("Asleep")->set_active(true);
  frames(1);
  shot();
  EXPECT_EQ(draws(), 8);
}

TEST_F(StaticBatchTest, MovingTheRootMovesTheMergedScenery) {
  const auto move = [&] {
    SceneObject* root = obj("Scenery");
    root->set_position({3, 0, 2});
    root->set_rotation(glm::angleAxis(glm::radians(20.0f), Vec3(0, 1, 0)));
  };
  ASSERT_TRUE(load("PlainBatchboxes"));
  frames(1);
  move();
  frames(1);
  const Image plain_moved = shot();
  ASSERT_TRUE(load("Batchboxes"));
  frames(1);
  const Image in_place = shot();
  move();
  frames(1);
  const Image moved = shot();
  EXPECT_GT(differing_pixels(in_place, moved), kW * kH / 20) << "the picture changed with the move";
  EXPECT_LE(differing_pixels(plain_moved, moved), kEdgePixels);
}

TEST_F(StaticBatchTest, BatchesSideBySideOrInsideEachOtherKeepApart) {
  const Seen before = plain("Batchtwo");
  ASSERT_TRUE(load("Batchtwo"));
  frames(1);
  const Image after = shot();
  EXPECT_EQ(draws(), 3);
  EXPECT_LE(differing_pixels(before.picture, after), kEdgePixels);
  std::set<std::string> names;
  for (const char* root : {"West", "Inner", "East"}) {
    SCOPED_TRACE(root);
    const StaticBatch& b = batch(root);
    EXPECT_EQ(b.merged_renderers(), 2u) << "each merges its own two boxes, the outer one not the inner's";
    ASSERT_EQ(b.meshes().size(), 1u);
    EXPECT_NE(find_mesh(b.meshes()[0]), nullptr);
    names.insert(b.meshes()[0]);
  }
  EXPECT_EQ(names.size(), 3u) << "no batch's mesh replaces another's";
  // One batch gone takes its own mesh only; the others are drawn on.
  const std::string east = batch("East").meshes()[0];
  rt_->world.destroy(obj("East"));
  frames(1);
  shot();
  EXPECT_EQ(find_mesh(east), nullptr);
  EXPECT_EQ(draws(), 2);
  for (const char* root : {"West", "Inner"}) EXPECT_NE(find_mesh(batch(root).meshes()[0]), nullptr) << root;
}

TEST_F(StaticBatchTest, AModelsNodesBuiltInItsReadyHookAreMerged) {
  const Seen before = plain("Batchmodel");
  ASSERT_TRUE(load("Batchmodel"));
  SceneObject* panel = obj("Panel");
  ASSERT_NE(panel, nullptr) << "the model view built its node";
  ASSERT_NE(panel->get<MeshRenderer>(), nullptr);
  frames(1);
  const Image after = shot();
  EXPECT_FALSE(panel->get<MeshRenderer>()->visible);
  EXPECT_EQ(batch("Scenery").merged_renderers(), 2u);
  EXPECT_EQ(before.draws, 2);
  EXPECT_EQ(draws(), 1);
  // The green panel stands right of the centre, turned with its model view.
  const Vec3 at = Camera::main()->world_to_screen(panel->to_world_point({0, 1, 0}), kW, kH);
  EXPECT_TRUE(testing_support::dominated_by(after, at, 1));
  EXPECT_LE(differing_pixels(before.picture, after), kEdgePixels);
}

TEST_F(StaticBatchTest, UnloadingTheSceneLeavesNoBatchMesh) {
  ASSERT_TRUE(load("Batchtwo"));
  frames(1);
  shot();
  std::vector<std::string> names;
  for (const char* root : {"West", "Inner", "East"})
    for (const std::string& n : batch(root).meshes()) names.push_back(n);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_TRUE(load("Empty"));
  frames(1);
  shot();
  for (const std::string& n : names) EXPECT_EQ(find_mesh(n), nullptr) << n;
}

// A part and its stand-in for far away, merged by range: exactly one of them shows at any
// distance, and a cell's parts of one range are one draw. The stand-in is a strip high on the
// part's front, whose own bounds lie farther from the camera than the part's: were each range
// measured from its own, both would show just inside the switch.
TEST_F(StaticBatchTest, PartsShownOverDistancesKeepTheirRanges) {
  ASSERT_TRUE(load("Empty"));
  auto mesh = std::make_shared<MeshData>(*make_box());
  const auto near_count = static_cast<std::uint32_t>(mesh->indices.size());
  const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
  for (Vec2 corner : {Vec2(0.5f, 0.3f), Vec2(-0.5f, 0.3f), Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f)})
    mesh->vertices.push_back({{corner.x, corner.y, -0.5f}, {0, 0, -1}, {0, 0}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  constexpr float kSwitch = 40;
  mesh->submeshes = {{0, near_count, 0, 0, kSwitch}, {near_count, 6, 1, kSwitch}};
  register_mesh("test:near-far", mesh);
  SceneObject* cam = rt_->world.create("Cam");
  cam->tag = "MainCamera";
  cam->add<Camera>()->sky = Colour(0, 0, 0, 1);
  SceneObject* root = rt_->world.create("Scenery");
  root->add<StaticBatch>();
  constexpr float kHeight = 20;
  for (float x : {5.0f, 11.0f}) {  // both in the cell of the root
    SceneObject* o = rt_->world.create("Post", root);
    o->set_position({x, 0, 0});
    o->set_local_scale({2, kHeight, 2});
    auto* r = o->add<MeshRenderer>();
    r->mesh = "test:near-far";
    r->material(0).colour = Colour(0.9f, 0.1f, 0.1f, 1);  // near: red
    r->material(1).colour = Colour(0.1f, 0.1f, 0.9f, 1);  // far: blue
  }
  // From the camera the front of the posts is at distance - 1; the strip is 0.4 of their height up.
  struct Case {
    float distance;
    bool near;
  };
  for (const Case& c : {Case{20, true}, Case{90, false}, Case{kSwitch + 0.8f, true}, Case{kSwitch + 1.2f, false}}) {
    SCOPED_TRACE(c.distance);
    cam->set_position({8, 0, -c.distance});
    frames(1);
    const Image img = shot();
    EXPECT_EQ(draws(), 1) << "one range of the two in one draw";
    const float y = c.near ? 0 : 0.4f * kHeight;
    for (float x : {5.0f, 11.0f})
      EXPECT_TRUE(
          testing_support::dominated_by(img, Camera::main()->world_to_screen({x, y, -1}, kW, kH), c.near ? 0 : 2))
          << x;
  }
  EXPECT_EQ(root->get<StaticBatch>()->merged_renderers(), 2u);
  unregister_mesh("test:near-far");
}

// A renderer holds 32 materials: more kinds than that go on a second renderer and mesh, and every
// part is still drawn with its own.
TEST_F(StaticBatchTest, MoreKindsOfMaterialThanOneRendererHoldsGoOnSeveral) {
  ASSERT_TRUE(load("Empty"));
  SceneObject* cam = rt_->world.create("Cam");
  cam->tag = "MainCamera";
  cam->add<Camera>()->sky = Colour(0, 0, 0, 1);
  cam->set_position({0, 0, -30});
  SceneObject* root = rt_->world.create("Scenery");
  root->add<StaticBatch>();
  // Each post is shown to a distance of its own, which no other part shares.
  constexpr int kPosts = 40;
  std::vector<std::string> names;
  for (int i = 0; i < kPosts; ++i) {
    auto mesh = std::make_shared<MeshData>(*make_box());
    mesh->submeshes = {{0, static_cast<std::uint32_t>(mesh->indices.size()), 0, 0, 1000.0f + static_cast<float>(i)}};
    names.push_back("test:post" + std::to_string(i));
    register_mesh(names.back(), mesh);
    SceneObject* o = rt_->world.create("Post", root);
    o->set_position({static_cast<float>(i % 10) * 3 - 13.5f, static_cast<float>(i / 10) * 3 - 4.5f, 0});
    o->set_local_scale({2, 2, 2});
    auto* r = o->add<MeshRenderer>();
    r->mesh = names.back();
    r->material(0).colour = i % 2 ? Colour(0.9f, 0.1f, 0.1f, 1) : Colour(0.1f, 0.1f, 0.9f, 1);
  }
  testing::internal::CaptureStderr();
  frames(1);
  const Image img = shot();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const StaticBatch& b = *root->get<StaticBatch>();
  EXPECT_EQ(b.merged_renderers(), static_cast<std::size_t>(kPosts));
  EXPECT_EQ(b.meshes().size(), 2u) << "32 kinds of material and 8";
  EXPECT_EQ(draws(), kPosts);
  int i = 0;
  for (SceneObject* o : rt_->world.objects()) {
    if (o->name != "Post") continue;
    const Vec3 at = Camera::main()->world_to_screen(o->position(), kW, kH);
    EXPECT_TRUE(testing_support::dominated_by(img, at, i % 2 ? 0 : 2)) << "post " << i;
    ++i;
  }
  for (const std::string& n : names) unregister_mesh(n);
}

TEST_F(StaticBatchTest, ACellThatIsNoSizeIsReportedAndTheDefaultUsed) {
  for (float cell : {0.0f, -5.0f}) {
    SCOPED_TRACE(cell);
    ASSERT_TRUE(load("Batchcells"));
    batch("Scenery").cell = cell;
    testing::internal::CaptureStderr();
    frames(1);
    shot();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("StaticBatch on \"Scenery\": cell"), std::string::npos) << err;
    EXPECT_EQ(draws(), 3) << "cut as by the default 64 m";
  }
}

}  // namespace

// A renderer's own switches survive the merge: each kind gets a merged renderer of its own that
// keeps it (glowing, seen from both sides, casting no shadow, shown only so far or only from so
// far), and a part shown only so far is left out beyond that distance, one shown only from a
// distance is left out nearer, merged or not.
TEST_F(StaticBatchTest, ARenderersSwitchesAndItsDistanceAreKeptThroughTheMerge) {
  for (bool batched : {false, true}) {
    SCOPED_TRACE(batched ? "batched" : "plain");
    ASSERT_TRUE(load("Empty"));
    SceneObject* cam = rt_->world.create("Cam");
    cam->tag = "MainCamera";
    cam->add<Camera>()->sky = Colour(0, 0, 0, 1);
    SceneObject* root = rt_->world.create("Scenery");
    if (batched) root->add<StaticBatch>();
    constexpr float kNear = 30;
    auto post = [&](float x) {
      SceneObject* o = rt_->world.create("Post", root);
      o->set_position({x, 0, 0});
      auto* r = o->add<MeshRenderer>();
      r->mesh = "box";
      return r;
    };
    post(0);
    post(2)->shown_to = kNear;
    post(4)->material(0).emissive = Colour(1, 0.8f, 0.2f, 1);
    post(6)->material(0).two_sided = true;
    post(8)->casts_shadows = false;
    post(10)->shown_from = kNear;
    cam->set_position({4, 0, -10});
    frames(1);
    (void)shot();
    // Counted in triangles (a box is 12): copies of one look are drawn together, merged or not.
    EXPECT_EQ(renderer().last_counts().triangles, 5u * 12) << "every kind drawn near by but the far one";
    if (batched) {
      std::vector<const MeshRenderer*> merged;
      for (SceneObject* o : rt_->world.objects())
        if (auto* r = o->get<MeshRenderer>(); r && r->mesh.rfind("batch:", 0) == 0) merged.push_back(r);
      ASSERT_EQ(merged.size(), 2u) << "the one that casts no shadow needs a renderer of its own";
      int glowing = 0, two_sided = 0, ranged = 0, far = 0, casting = 0;
      for (const MeshRenderer* r : merged) {
        casting += r->casts_shadows;
        for (const Material& m : r->materials) glowing += m.emissive.r > 0.5f, two_sided += m.two_sided;
        const auto mesh = find_mesh(r->mesh);
        ASSERT_NE(mesh, nullptr);
        for (const MeshData::Submesh& s : mesh->submeshes) ranged += s.shown_to <= kNear, far += s.shown_from >= kNear;
      }
      EXPECT_EQ(casting, 1);
      EXPECT_EQ(glowing, 1);
      EXPECT_EQ(two_sided, 1);
      EXPECT_EQ(ranged, 1);
      EXPECT_EQ(far, 1);
    }
    cam->set_position({2, 0, -kNear - 10});
    frames(1);
    (void)shot();
    EXPECT_EQ(renderer().last_counts().triangles, 5u * 12)
        << "the post shown only to " << kNear << " m is left out, the one shown from there drawn";
  }
}
