// Renders offscreen (EGL on Mesa's software renderer): needs no display, no GPU.
#include <algorithm>
#include <array>

#include "engine/assets/image_loader.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"

#include "engine/assets/font.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_module.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class ScreenshotTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    rt_->set_screen_size(320, 180);
    render_ = rt_->module<RenderModule>();
    ASSERT_NE(render_, nullptr);
  }
  Image shot() { return testing_support::shot(*render_); }
  static void expect_near_colour(const Image& img, int x, int y, std::array<int, 3> want, int tol, const char* what) {
    const std::uint8_t* p = img.pixel(x, y);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(p[i], want[static_cast<std::size_t>(i)], tol)
          << what << " at " << x << "," << y << " channel " << i << " = " << int(p[0]) << " " << int(p[1]) << " "
          << int(p[2]);
  }
  static bool dominated_by(const Image& img, Vec3 screen, int c) {
    return testing_support::dominated_by(img, screen, c);
  }
  RenderModule* render_ = nullptr;
};

TEST_F(ScreenshotTest, RendertestShowsSkyAndObjectsWhereTheyStand) {
  ASSERT_TRUE(load("Rendertest"));
  frames(1);
  Image img = shot();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 180);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The top rows, 18 degrees above the horizon, are the sky's: nearer its colour straight up than
  // its horizon's (lighting_test.cpp checks the gradient itself).
  const Vec3 top(img.pixel(160, 175)[0], img.pixel(160, 175)[1], img.pixel(160, 175)[2]);
  const float to_zenith = glm::distance(top, Vec3(cam->sky) * 255.0f),
              to_horizon = glm::distance(top, Vec3(cam->horizon_colour()) * 255.0f);
  EXPECT_LT(to_zenith, to_horizon) << top.r << " " << top.g << " " << top.b;
  // Each object's own colour where the camera says its centre is.
  struct Case {
    const char* object;
    int channel;
  };
  for (const Case& c : {Case{"Red box", 0}, Case{"Blue cylinder", 2}}) {
    Vec3 s = cam->world_to_screen(obj(c.object)->position(), img.width, img.height);
    ASSERT_GT(s.z, 0) << c.object;
    EXPECT_TRUE(dominated_by(img, s, c.channel)) << c.object;
  }
  // The hidden box stands in front of the camera but is not drawn: what shows there is ground.
  Vec3 hidden = cam->world_to_screen(obj("Hidden box")->position(), img.width, img.height);
  const std::uint8_t* p = img.pixel(static_cast<int>(hidden.x), static_cast<int>(hidden.y));
  EXPECT_FALSE(p[0] > 200 && p[2] > 200 && p[1] < 80) << "magenta box drawn while hidden";
  // Showing it again draws it.
  obj("Hidden box")->get<MeshRenderer>()->visible = true;
  Image again = shot();
  const std::uint8_t* q = again.pixel(static_cast<int>(hidden.x), static_cast<int>(hidden.y));
  EXPECT_TRUE(q[0] > q[1] + 60 && q[2] > q[1] + 60) << int(q[0]) << " " << int(q[1]) << " " << int(q[2]);
}

TEST_F(ScreenshotTest, MaterialColourChangesShowInTheNextPicture) {
  ASSERT_TRUE(load("Rendertest"));
  SceneObject* red = obj("Red box");
  Vec3 s = Camera::main()->world_to_screen(red->position(), 320, 180);
  red->get<MeshRenderer>()->material(0).colour = Colour(0.1f, 0.9f, 0.1f, 1);
  Image img = shot();
  EXPECT_TRUE(dominated_by(img, s, 1));
}

TEST_F(ScreenshotTest, ScreenQuadsAndTextsAreDrawnOverTheSceneWithBlending) {
  ASSERT_TRUE(load("Rendertest"));
  const Image before = shot();
  render_->add_screen_source([](ScreenDrawList& list) {
    list.push_back(DrawQuad{{10, 10}, {40, 20}, "", {1, 0, 0, 1}});      // opaque red
    list.push_back(DrawQuad{{100, 10}, {40, 20}, "", {0, 0, 0, 0.5f}});  // half black
    list.push_back(DrawQuad{{200, 10}, {40, 20}, "", {0, 0, 1, 0}});     // invisible
    list.push_back(DrawText{"HI", "", 40, {20, 120}, {1, 1, 0, 1}});
    // Mostly off the screen, over its left and its top right corner, and one given from its top
    // right corner with a size below zero: the parts on the screen are drawn all the same.
    list.push_back(DrawQuad{{-30, 60}, {40, 20}, "", {0, 1, 0, 1}});
    list.push_back(DrawQuad{{300, 160}, {60, 60}, "", {0, 1, 0, 1}});
    list.push_back(DrawQuad{{290, 100}, {-20, -20}, "", {0, 1, 0, 1}});
  });
  Image img = shot();
  expect_near_colour(img, 5, 70, {0, 255, 0}, 1, "quad over the left edge");
  expect_near_colour(img, 315, 175, {0, 255, 0}, 1, "quad over the top right corner");
  expect_near_colour(img, 280, 90, {0, 255, 0}, 1, "quad of a size below zero");
  expect_near_colour(img, 30, 20, {255, 0, 0}, 1, "opaque quad");
  expect_near_colour(img, 45, 25, {255, 0, 0}, 1, "opaque quad's top right inside");
  const std::uint8_t* outside = img.pixel(51, 31);
  EXPECT_FALSE(outside[0] == 255 && outside[1] == 0) << "quad spills over its rectangle";
  // Half black halves what is under it; the invisible one leaves it as it was.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(img.pixel(120, 20)[c], before.pixel(120, 20)[c] / 2.0, 1.5) << "half black, channel " << c;
    EXPECT_EQ(img.pixel(220, 20)[c], before.pixel(220, 20)[c]) << "invisible, channel " << c;
  }
  // The text's glyphs put yellow pixels inside its measured box, and none far right of it.
  Vec2 size = measure_text("", 40, "HI");
  ASSERT_GT(size.x, 20);
  int yellow = 0, beyond = 0;
  for (int y = 115; y < 165; ++y)
    for (int x = 15; x < 140; ++x) {
      const std::uint8_t* p = img.pixel(x, y);
      if (p[0] > 230 && p[1] > 230 && p[2] < 60) (x < 20 + size.x + 2 ? yellow : beyond)++;
    }
  EXPECT_GT(yellow, 100);
  EXPECT_EQ(beyond, 0);
}

TEST_F(ScreenshotTest, ScreenshotCommandWritesAPng) {
  ASSERT_TRUE(load("Rendertest"));
  testing_support::TempDir dir;
  const std::string file = (dir.path() / "shot.png").string();
  ASSERT_TRUE(rt_->screenshot);
  EXPECT_EQ(rt_->screenshot(file), "");
  std::string error;
  auto back = read_png(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 320);
  EXPECT_EQ(back->height, 180);
  EXPECT_NE(rt_->screenshot((dir.path() / "no" / "such" / "dir.png").string()), "");
}

}  // namespace

namespace {
// A 3D text stands in the world: seen where its object is, hidden behind what stands before it.
TEST_F(ScreenshotTest, WorldTextIsDrawnInTheSceneAndHiddenBehindObjects) {
  ASSERT_TRUE(load("Blank"));
  SceneObject* cam_obj = rt_->world.create("Cam");
  cam_obj->tag = "MainCamera";
  auto* cam = cam_obj->add<Camera>();
  cam->sky = Colour(0, 0, 0, 1);
  SceneObject* sign = rt_->world.create("Sign");
  sign->set_position({0, 0, 10});
  auto* text = sign->add<Text3D>();
  text->text = "HELLO";
  text->font_size = 64;
  text->character_size = 0.05f;  // letters about 2.5 m high
  frames(1);
  auto bright_near_centre = [&](const Image& img) {
    int n = 0;
    for (int y = 60; y < 120; ++y)
      for (int x = 100; x < 220; ++x)
        if (img.pixel(x, y)[0] > 200) ++n;
    return n;
  };
  EXPECT_GT(bright_near_centre(shot()), 200) << "the text is drawn where its object stands";
  SceneObject* wall = rt_->world.create("Wall");
  wall->set_position({0, 0, 5});
  wall->set_local_scale({20, 20, 0.1f});
  wall->add<MeshRenderer>()->material(0).colour = Colour(0, 0, 1, 1);
  frames(1);
  EXPECT_EQ(bright_near_centre(shot()), 0) << "a wall before it hides it";
}
}  // namespace

namespace {
SceneObject* camera_looking_along_z(World& w) {
  SceneObject* c = w.create("Cam");
  c->tag = "MainCamera";
  c->add<Camera>()->sky = Colour(0, 0, 0, 1);
  return c;
}

SceneObject* coloured_box(World& w, const char* name, Vec3 at, Colour c) {
  SceneObject* o = w.create(name);
  o->set_position(at);
  o->set_local_scale({3, 3, 0.2f});
  o->add<MeshRenderer>()->material(0).colour = c;
  return o;
}

// A see-through object made before an opaque one behind it must not cut a hole through it.
TEST_F(ScreenshotTest, SeeThroughMeshesShowWhatIsBehindThem) {
  ASSERT_TRUE(load("Blank"));
  camera_looking_along_z(rt_->world);
  coloured_box(rt_->world, "Glass", {0, 0, 5}, Colour(1, 0, 0, 0));
  coloured_box(rt_->world, "Wall", {0, 0, 10}, Colour(0, 0, 1, 1));
  frames(1);
  Image img = shot();
  EXPECT_TRUE(dominated_by(img, Vec3(160, 90, 0), 2)) << "the blue wall shows through the clear glass";
  rt_->world.find("Glass")->get<MeshRenderer>()->material(0).colour.a = 0.5f;
  frames(1);
  img = shot();
  const std::uint8_t* p = img.pixel(160, 90);
  EXPECT_GT(p[0], 30) << "half the glass's red";
  EXPECT_GT(p[2], 30) << "half the wall's blue";
}

// A screen quad whose texture cannot be had draws nothing rather than a white box.
TEST_F(ScreenshotTest, AScreenQuadWithAMissingTextureIsNotDrawn) {
  ASSERT_TRUE(load("Blank"));
  camera_looking_along_z(rt_->world);
  render_->add_screen_source([](ScreenDrawList& list) {
    DrawQuad q;
    q.position = {100, 50};
    q.size = {100, 80};
    q.texture = "Hud/NoSuchButton";
    list.push_back(q);
  });
  frames(1);
  testing::internal::CaptureStderr();
  Image img = shot();
  testing::internal::GetCapturedStderr();
  expect_near_colour(img, 150, 90, {0, 0, 0}, 1, "where the quad would be");
}

// Track meshes go with the scene that had them, in memory and on the GPU.
class TrackPictureTest : public ScreenshotTest {
 protected:
  TrackPictureTest() { content_root_ = std::filesystem::path(STOPLINE_FIXTURES_DIR) / "content"; }
};

TEST_F(TrackPictureTest, TrackMeshesGoWithTheirScene) {
  ASSERT_TRUE(load("Trackpiece"));
  frames(1);
  shot();
  const MeshRenderer* r = rt_->world.find("Straight1")->get<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  const std::string name = r->mesh;
  ASSERT_NE(find_mesh(name), nullptr);
  ASSERT_TRUE(load("Empty"));
  EXPECT_EQ(find_mesh(name), nullptr);
}
}  // namespace
