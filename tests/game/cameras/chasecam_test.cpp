// The chase camera finds a target that appears after it, ends up behind and above it, and keeps
// looking ahead of it as it turns.
#include <gtest/gtest.h>

#include "game/cameras/chasecam.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

class ChasecamTest : public SceneTest {};

TEST_F(ChasecamTest, SettlesBehindAndAboveTheTargetAndLooksAhead) {
  ASSERT_TRUE(load("Blank"));
  engine::SceneObject* cam = rt_->world.create("Cam");
  auto* chase = cam->add<Chasecam>();
  frames(2);
  EXPECT_EQ(cam->position(), engine::Vec3(0.0f)) << "no target yet: it stays put";
  engine::SceneObject* train = rt_->world.create("Train");
  train->tag = "Playerbody";
  train->set_position({10, 0, 0});
  train->set_rotation(engine::Quat(glm::radians(engine::Vec3(0, 90, 0))));  // heading +x
  frames(1);
  EXPECT_LT(glm::distance(cam->position(), engine::Vec3(10 - chase->Distance, chase->Height, 0)), 1e-3f);
  train->set_rotation(engine::Quat(1, 0, 0, 0));  // heading +z now
  seconds(3);
  EXPECT_LT(glm::distance(cam->position(), engine::Vec3(10, chase->Height, -chase->Distance)), 0.01f);
  engine::Vec3 to_look = glm::normalize(engine::Vec3(10, 0, chase->Lookahead) - cam->position());
  EXPECT_GT(glm::dot(cam->forward(), to_look), 0.9999f);
}
