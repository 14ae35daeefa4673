// The test track drawn offscreen (EGL on Mesa's software renderer): what the game's scene puts
// on the screen, with the train the menu chose.
#include <algorithm>

#include "engine/assets/image_loader.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_module.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/frontend/menu.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class TesttrackPictureTest : public testing_support::SceneTest {
 protected:
  Image shot() {
    std::string error;
    auto img = rt_->module<RenderModule>()->render_image(error);
    if (!img) ADD_FAILURE() << error;
    return img ? *img : Image{};
  }
  // True where the pixel's hue is dominated by channel `c` (0 red, 1 green, 2 blue).
  static bool dominated_by(const Image& img, Vec3 screen, int c) {
    const std::uint8_t* p = img.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    int other = 0;
    for (int i = 0; i < 3; ++i)
      if (i != c) other = std::max(other, int(p[i]));
    return p[c] > other + 40;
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
}  // namespace
