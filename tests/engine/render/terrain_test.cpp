// The terrain: the height it answers is the surface it draws, its mesh is cut into chunks that
// each have a detailed part and a coarse stand-in meeting without gaps, its paint lands where the
// scene puts it, a hill shows where it stands, and damaged fields are refused with a message that
// names the object and the field. Scenes from the engine's fixture content (Terrain*.json).
#include <cmath>
#include <fstream>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/terrain.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class TerrainTest : public testing_support::SceneTest {
 protected:
  TerrainTest() { content_root_ = std::filesystem::path(STOPLINE_FIXTURES_DIR) / "content"; }
  Terrain& terrain(const std::string& name) {
    SceneObject* o = obj(name);
    if (!o || !o->get<Terrain>()) throw std::runtime_error("no terrain " + name);
    return *o->get<Terrain>();
  }
  // A camera with a black sky at `at`, turned by `pitch` degrees down and `yaw` degrees right.
  Camera* camera(Vec3 at, float pitch, float yaw) {
    SceneObject* cam = rt_->world.create("Cam");
    cam->tag = "MainCamera";
    cam->set_position(at);
    cam->set_rotation(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(pitch), Vec3(1, 0, 0)));
    auto* c = cam->add<Camera>();
    c->sky = Colour(0, 0, 0, 1);
    return c;
  }
  Renderer& renderer() { return testing_support::renderer_of(*rt_->module<RenderModule>()); }
};

// Where a triangle of the mesh covers (x, z), seen from above: its height there.
std::optional<float> drawn_height(const MeshData& m, const MeshData::Submesh& sub, float x, float z) {
  for (std::uint32_t k = sub.first; k < sub.first + sub.count; k += 3) {
    const Vec3 a = m.vertices[m.indices[k]].position, b = m.vertices[m.indices[k + 1]].position,
               c = m.vertices[m.indices[k + 2]].position;
    const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
    if (std::abs(det) < 1e-6f) continue;  // a skirt, edge on from above
    const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
    const float v = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
    if (u >= -1e-5f && v >= -1e-5f && u + v <= 1 + 1e-5f) return a.y + u * (b.y - a.y) + v * (c.y - a.y);
  }
  return std::nullopt;
}

TEST_F(TerrainTest, TheHeightIsTheGivenHeightAtGridPointsAndTheDrawnSurfaceBetween) {
  ASSERT_TRUE(load("Terrainsmall"));
  const Terrain& t = terrain("Small");
  const float given[3][3] = {{0, 1, 2}, {4, 3, 8}, {0, 0, 0}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const auto h = t.height_at(10.0f + 2.0f * i, 20.0f + 2.0f * j);
      ASSERT_TRUE(h.has_value()) << i << ", " << j;
      EXPECT_FLOAT_EQ(*h, given[j][i]) << i << ", " << j;
    }
  struct Between {
    const char* what;
    float x, z, h;
  };
  // The first cell's diagonals are alike (0 to 3, 1 to 4): it is split from its first corner.
  // The second's differ (1 to 8, 2 to 3): it is split along the closer pair, 2 to 3.
  const Between between[] = {
      {"halfway along a row", 11, 20, 0.5f},
      {"halfway along a column", 10, 21, 2},
      {"first cell, above its diagonal", 10.5f, 21.5f, 2.75f},
      {"first cell, below its diagonal", 11.5f, 20.5f, 1.25f},
      {"second cell, nearer its first corner", 12.5f, 20.5f, 1.75f},
      {"second cell, nearer its last corner", 13.5f, 21.5f, 5.25f},
      {"the far corner", 14, 24, 0},
  };
  for (const Between& b : between) {
    const auto h = t.height_at(b.x, b.z);
    ASSERT_TRUE(h.has_value()) << b.what;
    EXPECT_NEAR(*h, b.h, 1e-5f) << b.what;
  }
  EXPECT_FALSE(t.height_at(9.9f, 21).has_value()) << "before the first column";
  EXPECT_FALSE(t.height_at(12, 24.1f).has_value()) << "past the last row";

  // In the world: moved with its object; the highest active terrain answers, and none where the
  // only terrain has a hole.
  const auto world = ground_height(111, 20);
  ASSERT_TRUE(world.has_value());
  EXPECT_FLOAT_EQ(*world, 5.5f) << "above \"Under\", and \"Hidden\" is not active";
  obj("Small")->set_active(false);
  EXPECT_FLOAT_EQ(ground_height(111, 20).value_or(0), -5) << "only \"Under\" is left";
  EXPECT_FALSE(ground_height(11, 20).has_value()) << "no terrain stands at its own origin";
  EXPECT_FALSE(terrain("Holed").height_at(-49.5f, -49.5f).has_value()) << "in the first hole";
  EXPECT_FALSE(terrain("Holed").height_at(-46.5f, -47.5f).has_value()) << "in the second hole";
  EXPECT_TRUE(terrain("Holed").height_at(-47.5f, -49.5f).has_value()) << "beside the holes";
}

// The mesh of rough ground: chunks of 16 x 16 cells, each a detailed part and a stand-in 4 cells
// to a side, both with the chunk's bounds, meeting at the detail distance; the detailed part is
// the very surface whose heights the terrain answers.
TEST_F(TerrainTest, TheMeshIsChunksOfDetailAndStandInThatShareBoundsAndMeetAtOneDistance) {
  ASSERT_TRUE(load("Terrainrough"));
  const Terrain& t = terrain("Rough");
  auto m = build_terrain_mesh(t);
  ASSERT_EQ(m->submeshes.size(), 2u * 4 * 4) << "64 x 64 cells in chunks of 16 x 16";
  for (std::size_t c = 0; c < m->submeshes.size(); c += 2) {
    SCOPED_TRACE("chunk " + std::to_string(c / 2));
    const MeshData::Submesh &near = m->submeshes[c], &far = m->submeshes[c + 1];
    EXPECT_EQ(near.material, kTerrainNear);
    EXPECT_EQ(far.material, kTerrainFar);
    EXPECT_EQ(near.shown_from, 0);
    EXPECT_EQ(near.shown_to, 60);
    EXPECT_EQ(far.shown_from, 60);
    EXPECT_TRUE(std::isinf(far.shown_to));
    EXPECT_EQ(near.min, far.min);
    EXPECT_EQ(near.max, far.max);
    EXPECT_LE(near.max.x - near.min.x, 32.001f);
    EXPECT_LE(near.max.z - near.min.z, 32.001f);
    // Surface triangles face up; skirt triangles hang straight down below the chunk's edge.
    auto count = [&](const MeshData::Submesh& s, int& surface, int& skirt) {
      surface = skirt = 0;
      for (std::uint32_t k = s.first; k < s.first + s.count; k += 3) {
        const Vec3 a = m->vertices[m->indices[k]].position, b = m->vertices[m->indices[k + 1]].position,
                   c2 = m->vertices[m->indices[k + 2]].position;
        for (const Vec3& p : {a, b, c2})
          ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, s.min - 1e-3f)) &&
                      glm::all(glm::lessThanEqual(p, s.max + 1e-3f)));
        const Vec3 n = glm::cross(b - a, c2 - a);
        if (n.y > 1e-6f) {
          ++surface;
        } else {
          ASSERT_NEAR(n.y, 0, 1e-4f) << "a triangle turned away from the sky";
          // Outwards: from the chunk's middle towards the edge it hangs from.
          const Vec3 middle = (s.min + s.max) * 0.5f;
          EXPECT_GT(glm::dot(Vec3(n.x, 0, n.z), Vec3(a.x - middle.x, 0, a.z - middle.z)), 0);
          ++skirt;
        }
      }
    };
    int surface = 0, skirt = 0;
    count(near, surface, skirt);
    EXPECT_EQ(surface, 16 * 16 * 2);
    EXPECT_EQ(skirt, 4 * 16 * 2);
    count(far, surface, skirt);
    EXPECT_EQ(surface, 4 * 4 * 2);
    EXPECT_EQ(skirt, 4 * 4 * 2);
  }
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> across(-63.9f, 63.9f);
  for (int k = 0; k < 200; ++k) {
    const float x = across(rng), z = across(rng);
    const int chunk = static_cast<int>((z + 64) / 32) * 4 + static_cast<int>((x + 64) / 32);
    const auto drawn = drawn_height(*m, m->submeshes[2 * chunk], x, z);
    ASSERT_TRUE(drawn.has_value()) << x << ", " << z;
    EXPECT_NEAR(*drawn, t.height_at(x, z).value_or(-1000), 1e-3f) << x << ", " << z;
  }

  // Holes on the stand-in's grid leave out their cells at both details, and nothing else.
  ASSERT_TRUE(load("Terrainsmall"));
  auto holed = build_terrain_mesh(terrain("Holed"));
  ASSERT_EQ(holed->submeshes.size(), 2u);
  auto surface_triangles = [&](const MeshData::Submesh& s) {
    int n = 0;
    for (std::uint32_t k = s.first; k < s.first + s.count; k += 3) {
      const Vec3 a = holed->vertices[holed->indices[k]].position, b = holed->vertices[holed->indices[k + 1]].position,
                 c = holed->vertices[holed->indices[k + 2]].position;
      n += glm::cross(b - a, c - a).y > 1e-6f;
    }
    return n;
  };
  EXPECT_EQ(surface_triangles(holed->submeshes[0]), (16 - 4 - 4) * 2);
  EXPECT_EQ(surface_triangles(holed->submeshes[1]), (4 - 1 - 1) * 2);

  // A chunk wholly in a hole adds nothing, and the chunk beside it keeps its two parts.
  auto half = build_terrain_mesh(terrain("Halfholed"));
  ASSERT_EQ(half->submeshes.size(), 2u);
  EXPECT_EQ(half->submeshes[0].material, kTerrainNear);
  EXPECT_EQ(half->submeshes[1].material, kTerrainFar);
  EXPECT_GE(half->submeshes[0].min.x, 304 - 1e-4f) << "only the chunk beside the hole";
  // In chunks of one coarse cell each hole takes a whole chunk: it leaves no part, no vertex and
  // no index behind, and the other chunks keep theirs whole.
  Terrain& small_chunks = terrain("Holed");
  small_chunks.chunk = 2;
  auto chunked = build_terrain_mesh(small_chunks);
  ASSERT_EQ(chunked->submeshes.size(), 2u * 2) << "four chunks, two of them wholly in holes";
  std::uint32_t next = 0;
  for (const MeshData::Submesh& s : chunked->submeshes) {
    EXPECT_EQ(s.first, next) << "the parts follow one another";
    next = s.first + s.count;
    for (std::uint32_t k = s.first; k < s.first + s.count; ++k)
      ASSERT_LT(chunked->indices[k], chunked->vertices.size());
    EXPECT_FALSE(s.min.x < -48 && s.min.z < -48) << "no part in the chunk the first hole takes";
    EXPECT_FALSE(s.max.x > -47 && s.max.z > -47) << "no part in the chunk the second hole takes";
  }
  EXPECT_EQ(next, chunked->indices.size()) << "no index outside the parts";
}

// A stand-in that keeps low lies nowhere above the detailed ground, so that what lies in a hollow
// of it (a line in a cutting) stays in view from afar; it hangs no skirts between its chunks, only
// along the terrain's own edges.
TEST_F(TerrainTest, AStandInThatKeepsLowNeverRisesOverTheDetailedGround) {
  ASSERT_TRUE(load("Terrainrough"));
  Terrain& t = terrain("Rough");
  t.far_lowest = true;
  auto m = build_terrain_mesh(t);
  ASSERT_EQ(m->submeshes.size(), 2u * 4 * 4);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> across(-63.9f, 63.9f);
  int lower = 0;
  for (int k = 0; k < 400; ++k) {
    const float x = across(rng), z = across(rng);
    const int chunk = static_cast<int>((z + 64) / 32) * 4 + static_cast<int>((x + 64) / 32);
    const auto far = drawn_height(*m, m->submeshes[2 * chunk + 1], x, z);
    ASSERT_TRUE(far.has_value()) << x << ", " << z;
    const float near = t.height_at(x, z).value_or(-1000);
    EXPECT_LE(*far, near + 1e-4f) << x << ", " << z;
    lower += *far < near - 0.5f;
  }
  EXPECT_GT(lower, 100) << "on rough ground the stand-in lies well below it";
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE("chunk " + std::to_string(c));
    // The chunks along the terrain's edges: 4 stand-in cells on each side that is an edge.
    const int edges = (c % 4 == 0) + (c % 4 == 3) + (c / 4 == 0) + (c / 4 == 3);
    const MeshData::Submesh& far = m->submeshes[2 * c + 1];
    EXPECT_EQ(far.count / 3, 4u * 4 * 2 + edges * 4 * 2);
  }
}

// Looking down on rough ground across the distance where chunks change to their stand-ins: every
// pixel is ground, none the black sky through a seam, whichever way the stand-in is sampled.
TEST_F(TerrainTest, DetailedChunksAndStandInsMeetWithoutGaps) {
  for (const bool lowest : {false, true}) {
    SCOPED_TRACE(lowest ? "a stand-in that keeps low" : "a stand-in at the detailed heights");
    ASSERT_TRUE(load("Terrainrough"));
    terrain("Rough").far_lowest = lowest;
    rt_->set_screen_size(200, 200);
    camera({0, 45, -20}, 60, 0);
    renderer().full_detail = false;
    const Image img = testing_support::shot(*rt_->module<RenderModule>());
    ASSERT_GT(img.width, 0);
    const Renderer::Counts mixed = renderer().last_counts();
    int sky = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* p = img.pixel(x, y);
        sky += p[0] + p[1] + p[2] < 30;
      }
    EXPECT_EQ(sky, 0) << "pixels of sky through the ground";
    // Both details were on the screen: fewer triangles than the detailed chunks alone.
    renderer().full_detail = true;
    testing_support::shot(*rt_->module<RenderModule>());
    EXPECT_LT(mixed.triangles * 10, renderer().last_counts().triangles * 9);
  }
}

// From the flat ground in front of it, the hill rises against the sky where it stands, and the
// ground beside it stays below the horizon.
TEST_F(TerrainTest, ARaisedTerrainShowsItsHillWhereItStands) {
  ASSERT_TRUE(load("Terrainhill"));
  rt_->set_screen_size(320, 180);
  Camera* cam = camera({0, 3, -140}, 0, 0);
  frames(1);
  const Image img = testing_support::shot(*rt_->module<RenderModule>());
  ASSERT_GT(img.width, 0);
  auto green = [&](Vec3 world) { return testing_support::dominated_by(img, cam->world_to_screen(world, 320, 180), 1); };
  EXPECT_TRUE(green({0, 18, 0})) << "near the hill's top";
  EXPECT_TRUE(green({-12, 8, 0})) << "on its flank";
  EXPECT_FALSE(green({0, 22, 0})) << "above its top";
  EXPECT_FALSE(green({-45, 8, 0})) << "beside it, above the flat ground";
  EXPECT_TRUE(green({-45, 0, -40})) << "the flat ground in front";
  ASSERT_NE(obj("Hill")->get<MeshRenderer>(), nullptr);
  EXPECT_EQ(obj("Hill")->get<MeshRenderer>()->mesh, terrain("Hill").mesh_name());
}

// A detail texture brings its grain, not its hue: a red one over green paint still shows green
// ground near by; far away the stand-in goes without it.
TEST_F(TerrainTest, ATexturesMeanColourIsDividedOut) {
  ASSERT_TRUE(load("Terrainhill"));
  auto red = std::make_shared<Image>();
  red->width = red->height = 4;
  for (int k = 0; k < 16; ++k) {
    const std::uint8_t r = k % 2 ? 220 : 160;
    red->rgba.insert(red->rgba.end(), {r, 40, 40, 255});
  }
  register_image("Terraintint", red);
  terrain("Hill").texture.path = "Terraintint";
  rt_->set_screen_size(160, 90);
  Camera* cam = camera({-50, 12, -60}, 60, 0);
  const Image img = testing_support::shot(*rt_->module<RenderModule>());
  ASSERT_GT(img.width, 0);
  const auto* r = obj("Hill")->get<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_GE(r->materials.size(), 2u);
  EXPECT_EQ(r->materials[kTerrainNear].texture.path, "Terraintint");
  EXPECT_TRUE(r->materials[kTerrainFar].texture.path.empty());
  // The mean of the texture times the near colour is white.
  EXPECT_NEAR(r->materials[kTerrainNear].colour.r * (190.0f / 255), 1, 0.01f);
  EXPECT_NEAR(r->materials[kTerrainNear].colour.g * (40.0f / 255), 1, 0.01f);
  EXPECT_TRUE(testing_support::dominated_by(img, cam->world_to_screen({-50, 0, -45}, 160, 90), 1));
}

// The paint: a point's palette colour, rock on a steep bank, a turned patch over both.
TEST_F(TerrainTest, PaintRockAndPatchesColourTheirPoints) {
  ASSERT_TRUE(load("Terrainsmall"));
  auto m = build_terrain_mesh(terrain("Painted"));
  auto colour_at = [&](float x, float z) {
    for (const MeshVertex& v : m->vertices)
      if (std::abs(v.position.x - x) < 1e-4f && std::abs(v.position.z - z) < 1e-4f) return v.colour;
    ADD_FAILURE() << "no vertex at " << x << ", " << z;
    return Colour(0);
  };
  EXPECT_EQ(colour_at(4, 102), Colour(0.2f, 0.6f, 0.2f, 1)) << "the first colour";
  EXPECT_EQ(colour_at(0, 102), Colour(0.9f, 0.8f, 0.2f, 1)) << "painted with the second";
  EXPECT_EQ(colour_at(4, 114), Colour(0.5f, 0.5f, 0.5f, 1)) << "on the bank";
  EXPECT_EQ(colour_at(8, 106), Colour(1, 0, 0, 1)) << "in the patch's middle";
  // The patch is turned 45 degrees: a point 2 m off its middle along x and z is past its corner,
  // while one 2 m along x alone is well inside.
  EXPECT_LT(colour_at(10, 108).r, 0.3f);
  EXPECT_GT(colour_at(10, 106).r, 0.7f);
}

// Damaged fields: each refused with one line naming the object and the field, and nothing drawn
// or answered.
class TerrainRefusalTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    content_ = std::make_unique<testing_support::TempDir>();
    std::filesystem::create_directories(content_->path() / "scenes");
    content_root_ = content_->path();
    SceneTest::SetUp();
  }
  std::unique_ptr<testing_support::TempDir> content_;
};

TEST_F(TerrainRefusalTest, DamagedFieldsAreRefusedWithAMessageAndNothingIsDrawn) {
  struct Case {
    const char* fields;   // over a sound 3 x 3 terrain
    const char* message;  // what the line on stderr says
  };
  const Case cases[] = {
      {R"("heights": [0, 0, 0, 0, 0, 0, 0, 0])", "heights: 8 numbers for 3 x 3 points (9 wanted)"},
      {R"("heights": [0, 0, 0, 0, 1e6, 0, 0, 0, 0])", "heights: number 4 (1e+06) is not a height within 10000 metres"},
      {R"("cell": 0)", "cell: 0 metres; it must be more than 0"},
      {R"("cell": -2)", "cell: -2 metres"},
      {R"("cell": 5000)", "cell: 5000 metres; it must be more than 0 and at most 1000"},
      {R"("columns": 1, "heights": [0, 0, 0])", "columns: 1; there must be 2 to 4096"},
      {R"("rows": 5000)", "rows: 5000; there must be 2 to 4096"},
      {R"("columns": 4096, "rows": 100)", "columns, rows: 4096 x 100 points, more than the 262144 a terrain may have"},
      {R"("origin": [2000000, 0])", "origin: the grid must lie within"},
      {R"("palette": [])", "palette: 0 colours; there must be 1 to 64"},
      {R"("paint": [0, 0, 0])", "paint: 3 indices for 9 points"},
      {R"("paint": [0, 0, 0, 0, 1, 0, 0, 0, 0])", "paint: index 1 at point 4 is not in the palette of 1"},
      {R"("rock_slope": [50, 40])", "rock_slope: [from, to] must be degrees from 0 to 90"},
      {R"("patches": [[0, 0, 0]], "patch_sizes": [])", "patches: 1 patches with 0 patch_sizes and 0 patch_colours"},
      {R"("patches": [[0, 0, 0]], "patch_sizes": [[0, 4]], "patch_colours": [[1, 0, 0, 1]])",
       "patch_sizes: patch 0 must be wider and longer than 0"},
      {R"("holes": [[0, 0], [1, 1], [2, 2]])", "holes: 3 corners; give two for each hole"},
      {R"("far_step": 0)", "far_step: 0; it must be 1 to 64"},
      {R"("chunk": 0)", "chunk: 0 metres"},
      {R"("detail_distance": -1)", "detail_distance: -1 metres"},
      {R"("skirt": -1)", "skirt: -1 metres"},
      {R"("texture_size": 0)", "texture_size: 0 metres"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    std::ofstream(content_->path() / "scenes" / "Broken.json")
        << R"({"objects": [{"name": "Brokenground", "components": [{"class": "Terrain", "columns": 3, "rows": 3,
             "heights": [0, 0, 0, 0, 0, 0, 0, 0, 0], )"
        << c.fields << "}]}]}";
    testing::internal::CaptureStderr();
    const bool loaded = static_cast<bool>(load("Broken"));
    std::string error;
    const bool drawn = rt_->module<RenderModule>()->render_image(error).has_value();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << err;
    ASSERT_TRUE(drawn) << error;
    EXPECT_NE(err.find(std::string("terrain \"Brokenground\": ") + c.message), std::string::npos) << err;
    EXPECT_NE(err.find("it is not drawn"), std::string::npos) << err;
    SceneObject* o = obj("Brokenground");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->get<MeshRenderer>(), nullptr) << "drawn";
    EXPECT_FALSE(o->get<Terrain>()->height_at(1, 1).has_value()) << "answered";
  }
  // What a scene file cannot hold: numbers that are not numbers.
  Terrain t;
  t.columns = t.rows = 2;
  t.heights = {0, 0, 0, 0};
  EXPECT_EQ(t.fault(), "");
  t.heights[2] = std::nanf("");
  EXPECT_EQ(t.fault().rfind("heights: number 2 (nan)", 0), 0u) << t.fault();
  t.heights[2] = 0;
  t.cell = std::nanf("");
  EXPECT_EQ(t.fault().rfind("cell: nan metres", 0), 0u) << t.fault();
  t.cell = 4;
  t.origin.x = std::numeric_limits<float>::infinity();
  EXPECT_EQ(t.fault().rfind("origin:", 0), 0u) << t.fault();
}

}  // namespace
