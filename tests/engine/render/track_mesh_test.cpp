// The track's looks: how its mesh is wound and cut, what the renderer leaves out of it, and that
// a moved piece's rails are drawn where it now lies. Renders offscreen (EGL on Mesa's software
// renderer) the fixture scene of one 200 m straight along +z from the origin.
#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/track_piece.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/track_mesh.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class TrackMeshTest : public testing_support::SceneTest {
 protected:
  TrackMeshTest() { content_root_ = std::filesystem::path(STOPLINE_FIXTURES_DIR) / "content"; }
  void SetUp() override {
    SceneTest::SetUp();
    rt_->set_screen_size(320, 180);
    ASSERT_TRUE(load("Trackpiece"));
    piece_ = obj("Straight1");
    cam_ = rt_->world.create("Cam");
    cam_->tag = "MainCamera";
    cam_->add<Camera>()->sky = Colour(0, 0, 0, 1);
  }
  Image shot() {
    std::string error;
    auto img = rt_->module<RenderModule>()->render_image(error);
    if (!img) ADD_FAILURE() << error;
    return img ? *img : Image{};
  }
  Renderer::Counts counts() {
    shot();
    std::string error;
    return rt_->module<RenderModule>()->renderer(error)->last_counts();
  }
  SceneObject* piece_ = nullptr;
  SceneObject* cam_ = nullptr;
};

// Every triangle is wound counter-clockwise about its normal, the rule of the built-in shapes that
// the renderer draws as front faces: none is drawn twice, none is turned away from where it is seen.
TEST_F(TrackMeshTest, EveryFaceIsWoundOnceTowardsItsNormal) {
  for (const char* kind : {"straight", "arc", "slope"}) {
    SCOPED_TRACE(kind);
    TrackPiece p;
    p.kind = kind;
    p.length = 120;
    p.angle = 45;
    p.radius = 150;
    p.rise = 4;
    p.rebuild();
    auto m = build_track_mesh(p);
    ASSERT_FALSE(m->indices.empty());
    int wrong = 0;
    for (std::size_t i = 0; i < m->indices.size(); i += 3) {
      const MeshVertex &a = m->vertices[m->indices[i]], &b = m->vertices[m->indices[i + 1]],
                       &c = m->vertices[m->indices[i + 2]];
      if (glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // Every submesh lies within its tile's bounds, and no tile is much longer than 50 m.
    for (const MeshData::Submesh& sub : m->submeshes) {
      EXPECT_LE(glm::length(sub.max - sub.min), 65.0f);
      for (std::uint32_t k = sub.first; k < sub.first + sub.count; ++k) {
        const Vec3 v = m->vertices[m->indices[k]].position;
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(v, sub.min - 1e-3f)) &&
                    glm::all(glm::lessThanEqual(v, sub.max + 1e-3f)));
      }
    }
  }
}

// What is drawn of the track depends on where the camera stands and looks: tiles behind it, and
// tiles wholly beyond the fog's end, are left out; far tiles draw their cheaper stand-ins.
TEST_F(TrackMeshTest, TilesOutOfViewOrBeyondTheFogAreNotDrawn) {
  struct Case {
    const char* what;
    Vec3 at;
    float turn_degrees;  // about y; 0 looks along the track (+z)
    bool fog;
    int min_draws, max_draws;
  };
  const Case cases[] = {
      {"at the start, looking along it", {0, 3, -5}, 0, false, 4, 1000},
      {"at the start, looking away", {0, 3, -5}, 180, false, 0, 0},
      {"at its middle, looking sideways", {20, 3, 100}, 90, false, 0, 0},
      {"at its middle, looking at it", {20, 3, 100}, -90, false, 1, 1000},
      {"400 m before it, fog ending at 300 m", {0, 3, -400}, 0, true, 0, 0},
      {"400 m before it, no fog", {0, 3, -400}, 0, false, 4, 1000},
  };
  SceneObject* haze = rt_->world.create("Haze");
  Fog* fog = haze->add<Fog>();
  fog->start = 50;
  fog->end = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    haze->set_active(c.fog);
    cam_->set_position(c.at);
    cam_->set_rotation(glm::angleAxis(glm::radians(c.turn_degrees), Vec3(0, 1, 0)));
    const Renderer::Counts n = counts();
    EXPECT_GE(n.draws, c.min_draws);
    EXPECT_LE(n.draws, c.max_draws);
    EXPECT_EQ(n.draws == 0, n.triangles == 0);
  }
  // From afar the whole track draws its stand-ins: far fewer triangles than the detail near by.
  haze->set_active(false);
  cam_->set_rotation(Quat(1, 0, 0, 0));
  cam_->set_position({0, 3, -400});
  const std::size_t far = counts().triangles;
  std::string error;
  rt_->module<RenderModule>()->renderer(error)->full_detail = true;
  const std::size_t full = counts().triangles;
  EXPECT_LT(far * 10, full) << far << " triangles from afar against " << full << " at full detail";
}

// A piece moved (as a junction's thrown piece is) draws its rails where it now lies, and nothing
// where it was: its tiles are culled and drawn by where the piece is now.
TEST_F(TrackMeshTest, AMovedPieceIsDrawnWhereItNowLies) {
  // Looking straight down from 8 m over the middle of the piece, screen up along +z.
  cam_->set_position({0, 8, 100});
  cam_->set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
  auto* piece = piece_->get<TrackPiece>();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // True where the rail's top shows: bright and a little blue, unlike ballast, sleepers or sky.
  auto rail_at = [&](const Image& img, Vec3 world) {
    const Vec3 s = cam->world_to_screen(world, img.width, img.height);
    for (int dx = -2; dx <= 2; ++dx) {
      const int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y);
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const std::uint8_t* p = img.pixel(x, y);
      if (p[0] > 140 && p[2] > 140 && p[2] >= p[0]) return true;
    }
    return false;
  };
  auto rails = [&](float s) {
    const TrackPoint tp = piece->world_at(s);
    const Vec3 right = glm::normalize(glm::cross(tp.up, tp.tangent));
    return std::array<Vec3, 2>{tp.position + right * 0.7175f + tp.up * 0.2f,
                               tp.position - right * 0.7175f + tp.up * 0.2f};
  };
  const auto before = rails(100);
  Image img = shot();
  for (const Vec3& r : before) EXPECT_TRUE(rail_at(img, r)) << "rail before the move at x " << r.x;

  piece_->set_position({3, 0, 0});
  piece_->set_rotation(glm::angleAxis(glm::radians(2.0f), Vec3(0, 1, 0)));
  const auto after = rails(100);
  ASSERT_GT(after[1].x - before[0].x, 3.5f) << "the rails must have moved clear of where they were";
  img = shot();
  for (const Vec3& r : after) EXPECT_TRUE(rail_at(img, r)) << "rail after the move at x " << r.x;
  for (const Vec3& r : before) EXPECT_FALSE(rail_at(img, r)) << "rail left behind at x " << r.x;
}

}  // namespace
