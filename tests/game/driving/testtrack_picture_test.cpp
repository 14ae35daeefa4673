// The test track drawn offscreen (EGL on Mesa's software renderer): what the game's scene puts
// on the screen, with the train the menu chose.
#include <algorithm>

#include "engine/assets/image_loader.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/frontend/menu.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class TesttrackPictureTest : public testing_support::SceneTest {
 protected:
  Image shot() { return testing_support::shot(*rt_->module<RenderModule>()); }
  static bool dominated_by(const Image& img, Vec3 screen, int c) {
    return testing_support::dominated_by(img, screen, c);
  }
};

// The test track as a player sees it: the train in the middle, the rails ahead of it, the lever
// and the brake button drawn over the scene.
TEST_F(TesttrackPictureTest, ShowsTrainTrackAndHud) {
  rt_->set_screen_size(640, 360);
  Menu::Trainnumber = 1;
  ASSERT_TRUE(load("Testtrack"));
  frames(30);
  Image img = shot();
  ASSERT_EQ(img.width, 640);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  SceneObject* body = rt_->world.find_with_tag("Playerbody");
  ASSERT_NE(body, nullptr);
  // Train 1 is blue.
  EXPECT_TRUE(dominated_by(img, cam->world_to_screen(body->position()), 2)) << "no train where the body stands";
  // Across the track 60 m ahead of the body, beyond the train's front: ballast, sleepers and
  // rails, not grass.
  int track_pixels = 0;
  const Vec3 ahead = body->position() + body->forward() * 60.0f;
  for (int i = -3; i <= 3; ++i) {
    Vec3 p = cam->world_to_screen(Vec3(ahead.x, 0.1f, ahead.z) + body->right() * (i * 0.3f));
    if (p.z > 0 && !dominated_by(img, p, 1)) ++track_pixels;
  }
  EXPECT_GT(track_pixels, 4) << "no track drawn ahead of the train";
  // The brake button is red where its rectangle is; the lever's background is drawn too.
  auto rect_centre = [&](const char* name) {
    auto* t = rt_->world.find(name)->get<ScreenTexture>();
    Rect r = t->screen_rect();
    return Vec3(r.x + r.w / 2, r.y + r.h / 2, 0);
  };
  EXPECT_TRUE(dominated_by(img, rect_centre("Brakes"), 0)) << "no brake button";
  EXPECT_TRUE(dominated_by(img, rect_centre("Basetexturebackground"), 0)) << "the braked lever shows red";
}
// The track stays cheap: its meshes hold few triangles (a straight is one segment per tile, curves
// are followed in 2 m steps, every face once), and a frame draws only what is near and in view.
TEST_F(TesttrackPictureTest, TrackIsCheapToDraw) {
  rt_->set_screen_size(640, 360);
  Menu::Trainnumber = 1;
  ASSERT_TRUE(load("Testtrack"));
  frames(30);
  shot();
  std::size_t track_triangles = 0;
  int pieces = 0;
  for (SceneObject* o : rt_->world.objects()) {
    if (!o->get<TrackPiece>()) continue;
    ++pieces;
    const MeshRenderer* r = o->get<MeshRenderer>();
    ASSERT_NE(r, nullptr) << o->name;
    auto mesh = find_mesh(r->mesh);
    ASSERT_NE(mesh, nullptr) << o->name;
    track_triangles += mesh->indices.size() / 3;
  }
  EXPECT_EQ(pieces, 7);
  EXPECT_LT(track_triangles, 40000u) << "every part of every tile, near detail and far stand-ins";
  std::string error;
  const Renderer::Counts drawn = rt_->module<RenderModule>()->renderer(error)->last_counts();
  EXPECT_GT(drawn.triangles, 1000u);
  EXPECT_LT(drawn.triangles, 15000u) << "the whole frame, train and all";
}

// What culling and the far stand-ins leave out does not show: the picture is the same to the eye
// as the one with every part drawn at its nearest detail, at the train and along the track.
TEST_F(TesttrackPictureTest, CullingAndStandInsLeaveThePictureAsItWas) {
  rt_->set_screen_size(640, 360);
  Menu::Trainnumber = 1;
  ASSERT_TRUE(load("Testtrack"));
  frames(30);
  const Image culled = shot();
  std::string error;
  Renderer* r = rt_->module<RenderModule>()->renderer(error);
  ASSERT_NE(r, nullptr) << error;
  r->full_detail = true;
  const Image full = shot();
  r->full_detail = false;
  Camera* cam = Camera::main();
  SceneObject* body = rt_->world.find_with_tag("Playerbody");
  ASSERT_NE(body, nullptr);
  // The mean colour of a 9 x 9 square around a point of the world: sleepers far away are thinner
  // than a pixel, and a smaller square sees the pattern in which they happen to be hit.
  auto mean = [&](const Image& img, Vec3 world, int c) {
    const Vec3 s = cam->world_to_screen(world, img.width, img.height);
    int sum = 0, n = 0;
    for (int y = static_cast<int>(s.y) - 4; y <= static_cast<int>(s.y) + 4; ++y)
      for (int x = static_cast<int>(s.x) - 4; x <= static_cast<int>(s.x) + 4; ++x)
        if (x >= 0 && y >= 0 && x < img.width && y < img.height) {
          sum += img.pixel(x, y)[c];
          ++n;
        }
    return n ? sum / n : -1;
  };
  // The train, and the track ahead at distances from the camera on both sides of the one where far
  // tiles change to their stand-ins.
  std::vector<std::pair<std::string, Vec3>> samples{{"train", body->position()}};
  const Vec3 eye = cam->object()->position();
  std::vector<float> wanted{40, 80, 110, 130, 160, 200, 250, 320};
  for (const char* name : {"Straight1", "Curve1", "Straight2", "Slope1", "Straight3", "Curve2", "Straight4"}) {
    auto* piece = rt_->world.find(name)->get<TrackPiece>();
    ASSERT_NE(piece, nullptr) << name;
    for (float s = 0; s < piece->arc_length() && !wanted.empty(); s += 1) {
      const Vec3 at = piece->world_at(s).position + Vec3(0, 0.1f, 0);
      if (glm::distance(at, eye) < wanted.front() || cam->world_to_screen(at, full.width, full.height).z <= 0) continue;
      samples.push_back({std::string(name) + " at " + std::to_string(static_cast<int>(wanted.front())) + " m", at});
      wanted.erase(wanted.begin());
    }
  }
  ASSERT_TRUE(wanted.empty());
  for (const auto& [what, at] : samples) {
    ASSERT_GT(cam->world_to_screen(at, full.width, full.height).z, 0) << what;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(mean(culled, at, c), mean(full, at, c), 8) << what << ", channel " << c;
  }
  // And over the whole picture hardly a pixel differs clearly.
  int differ = 0;
  for (int y = 0; y < full.height; ++y)
    for (int x = 0; x < full.width; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(culled.pixel(x, y)[c] - full.pixel(x, y)[c]) > 40) {
          ++differ;
          break;
        }
  EXPECT_LT(differ, full.width * full.height / 500) << differ << " pixels differ";
}
}  // namespace
