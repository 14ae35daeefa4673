#include "engine/render/camera.hpp"

#include <glm/gtc/quaternion.hpp>

#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class CameraTest : public testing_support::SceneTest {
 protected:
  Camera& camera(Vec3 position, Vec3 euler_degrees, float fov) {
    SceneObject* o = rt_->world.create("Cam");
    o->set_position(position);
    o->set_rotation(Quat(glm::radians(euler_degrees)));
    Camera* c = o->add<Camera>();
    c->field_of_view = fov;
    return *c;
  }
};

TEST_F(CameraTest, WorldToScreenKnownPoints) {
  ASSERT_TRUE(load("Blank"));
  // 90 degrees vertical on a 200 x 100 screen: at depth d, the top edge is d above the axis and
  // the right edge 2d to the right.
  Camera& c = camera({0, 0, 0}, {0, 0, 0}, 90);
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {100, 50, 10}},                                 // straight ahead: the centre
      {{0, 10, 10}, {100, 100, 10}},                               // top edge
      {{20, 0, 10}, {200, 50, 10}},                                // right edge: the object's +x is the screen's right
      {{-10, -5, 10}, {50, 25, 10}}, {{0, 0, -4}, {100, 50, -4}},  // behind: negative depth
  };
  for (const auto& k : cases) {
    Vec3 s = c.world_to_screen(k.world, 200, 100);
    EXPECT_NEAR(s.x, k.screen.x, 1e-3) << k.world.x << "," << k.world.y << "," << k.world.z;
    EXPECT_NEAR(s.y, k.screen.y, 1e-3);
    EXPECT_NEAR(s.z, k.screen.z, 1e-3);
    if (k.screen.z > 0) {
      Vec3 back = c.screen_to_world(s, 200, 100);
      EXPECT_NEAR(glm::distance(back, k.world), 0, 1e-3);
    }
  }
}

TEST_F(CameraTest, TurnedAndMovedCameraAndViewportUnits) {
  ASSERT_TRUE(load("Blank"));
  // Turned 90 degrees about y, forward is +x and right is -z.
  Camera& c = camera({5, 1, 0}, {0, 90, 0}, 60);
  Vec3 ahead = c.world_to_screen({15, 1, 0}, 640, 480);
  EXPECT_NEAR(ahead.x, 320, 1e-2);
  EXPECT_NEAR(ahead.y, 240, 1e-2);
  EXPECT_NEAR(ahead.z, 10, 1e-3);
  EXPECT_GT(c.world_to_screen({15, 1, -3}, 640, 480).x, 320);  // -z is to the right

  Vec3 v = Camera::screen_to_viewport({320, 120, 7}, 640, 480);
  EXPECT_FLOAT_EQ(v.x, 0.5f);
  EXPECT_FLOAT_EQ(v.y, 0.25f);
  EXPECT_FLOAT_EQ(v.z, 7);
  rt_->set_screen_size(1280, 720);
  Vec3 w = Camera::screen_to_viewport(Vec3(1280, 0, 0));
  EXPECT_FLOAT_EQ(w.x, 1);
  EXPECT_FLOAT_EQ(w.y, 0);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOneAndSkipsInactive) {
  ASSERT_TRUE(load("Blank"));
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& a = camera({0, 0, 0}, {0, 0, 0}, 60);
  EXPECT_EQ(Camera::main(), &a);
  Camera& b = camera({0, 0, 0}, {0, 0, 0}, 60);
  b.object()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), &b);
  b.object()->set_active(false);
  EXPECT_EQ(Camera::main(), &a);
}

}  // namespace
