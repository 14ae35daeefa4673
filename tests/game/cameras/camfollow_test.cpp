// The driving camera's views on a small stand-in for a level: a train body with its cab, showcase
// and look-at points, two platform views, and the camera. The camera button's cycle, a tunnel, a
// camera trigger, the run to the finish, a stop, a crash, a paused game, and the same feel at
// any frame rate.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/screen/gui.hpp"
#include "game/cameras/camcheck.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/keycontrols.hpp"
#include "game/driving/move.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class CamfollowTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
    train_ = rt_->world.create("Body");
    train_->tag = "Playerbody";
    for (auto [name, at] : {std::pair{"Driverposition", engine::Vec3(0, 2, 3)},
                            std::pair{"Body_Main02", engine::Vec3(0)}, std::pair{"Camview4", engine::Vec3(8, 3, 12)}})
      rt_->world.create(name, train_)->set_local_position(at);
    rt_->world.create("Camerachange")->set_position({6, 4, 0});
    far_stop_ = rt_->world.create("Camerachange");
    far_stop_->set_position({6, 4, 500});
    camera_ = rt_->world.create("Main Camera");
    follow_ = camera_->add<camfollow>();
    sensor_ = rt_->world.create("Camchecker", train_)->add<Camcheck>();
    frames(1);
  }
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
  // Runs `s` seconds of game time in frames of `dt`.
  void run(double s, float dt = kFrame) {
    for (int i = 0, n = static_cast<int>(std::lround(s / dt)); i < n; ++i) rt_->frame(dt);
  }
  // A click on the camera button where the GUI draws it (pixels from the top left).
  void click_camera_button() {
    const int w = 1280;
    const float side = static_cast<float>(w / 20);
    const engine::Vec2 centre(static_cast<float>(w / 48) + side / 2, static_cast<float>(w / 60) + side / 2);
    input_->feed_pointer_down({centre.x, 720 - centre.y});
    frames(1);
    input_->feed_pointer_up();
    frames(2);  // the release presses it; the next frame shows the view
  }
  bool drawn(const std::string& texture) {
    for (const engine::GuiDraw& d : engine::Gui::current()->draws())
      if (d.texture == texture || d.style.background == texture) return true;
    return false;
  }
  engine::SceneObject* train_ = nullptr;
  engine::SceneObject* camera_ = nullptr;
  engine::SceneObject* far_stop_ = nullptr;
  camfollow* follow_ = nullptr;
  Camcheck* sensor_ = nullptr;
};

TEST_F(CamfollowTest, TheCameraButtonCyclesTheThreeViews) {
  EXPECT_EQ(camfollow::camview, 1);
  EXPECT_TRUE(drawn("Camera"));
  click_camera_button();
  EXPECT_EQ(camfollow::camview, 2);
  // The cab view: the camera is the driver's eye.
  EXPECT_LT(glm::distance(camera_->position(), engine::Vec3(0, 2, 3)), 1e-4f);
  click_camera_button();
  EXPECT_EQ(camfollow::camview, 3);
  EXPECT_FLOAT_EQ(camfollow::angle, -30);
  EXPECT_TRUE(drawn("Rightrot"));
  EXPECT_TRUE(drawn("Leftrot"));
  click_camera_button();
  EXPECT_EQ(camfollow::camview, 1);
  EXPECT_FALSE(drawn("Rightrot"));
  // The C key presses the same button, through the level's key bindings.
  rt_->world.create("Keys")->add<Keycontrols>();
  frames(1);
  input_->feed_key("c", true);
  frames(1);
  input_->feed_key("c", false);
  frames(1);
  EXPECT_EQ(camfollow::camview, 2);
}

TEST_F(CamfollowTest, ATunnelPullsTheHighChaseInWithinASecond) {
  run(5);
  EXPECT_NEAR(follow_->distance, 20, 0.1f);
  EXPECT_NEAR(camfollow::height, 12, 0.1f);
  Camcheck::issubway = true;
  run(1);
  EXPECT_NEAR(follow_->distance, 10, 0.1f);
  EXPECT_NEAR(camfollow::height, 4, 0.1f);
  run(2);
  // 10 behind and 4 above the train, looking at it.
  EXPECT_NEAR(camera_->position().y, 4, 0.1f);
  EXPECT_NEAR(glm::length(engine::Vec2(camera_->position().x, camera_->position().z)), 10, 0.1f);
  EXPECT_GT(glm::dot(camera_->forward(), glm::normalize(-camera_->position())), 0.999f);
}

TEST_F(CamfollowTest, ACameraTriggerShowsAShowcaseViewForItsSecondsAndGoesBack) {
  click_camera_button();
  ASSERT_EQ(camfollow::camview, 2);
  engine::SceneObject* volume = rt_->world.create("Volume");
  volume->tag = "Camtrigger";
  bool seen[6] = {};
  for (std::uint32_t seed = 1; seed < 40 && !(seen[4] && seen[5]); ++seed) {
    engine::random().seed(seed);
    sensor_->trigger_enter(*volume);
    const int view = camfollow::camview;
    ASSERT_TRUE(view == 4 || view == 5) << view;
    seen[view] = true;
    run(view - 0.1);
    EXPECT_EQ(camfollow::camview, view);
    run(0.2);
    EXPECT_EQ(camfollow::camview, 2);
  }
  EXPECT_TRUE(seen[4] && seen[5]);
}

TEST_F(CamfollowTest, TheRunToTheFinishTurnsTheLowChaseAndTakesTheArrowsAway) {
  click_camera_button();
  click_camera_button();
  ASSERT_EQ(camfollow::camview, 3);
  ASSERT_TRUE(drawn("Rightrot"));
  Camcheck::issubway = true;
  engine::SceneObject* volume = rt_->world.create("Volume");
  volume->tag = "Nearfinish";
  sensor_->trigger_enter(*volume);
  frames(2);
  EXPECT_EQ(camfollow::camview, 3);
  EXPECT_FLOAT_EQ(camfollow::angle, -30);
  EXPECT_FALSE(Camcheck::issubway);
  EXPECT_FALSE(drawn("Rightrot"));
  EXPECT_FALSE(drawn("Leftrot"));
  // Whatever the player picks, the run-in keeps its view.
  click_camera_button();
  EXPECT_EQ(camfollow::camview, 3);
}

TEST_F(CamfollowTest, AtAStopTheCameraGlidesToThePlatformBesideTheTrain) {
  run(2);
  Move::changecamera = true;
  frames(1);
  EXPECT_EQ(camfollow::camview, 6);
  EXPECT_FALSE(drawn("Camera"));
  run(3);
  EXPECT_LT(glm::distance(camera_->position(), engine::Vec3(6, 4, 0)), 0.1f);
  // At the far platform, its own view.
  train_->set_position({0, 0, 500});
  run(4);
  EXPECT_LT(glm::distance(camera_->position(), engine::Vec3(6, 4, 500)), 0.1f);
  // Leaving the stop brings back the view before it.
  Move::changecamera = false;
  camfollow::camview = camfollow::previouscam;
  frames(1);
  EXPECT_EQ(camfollow::camview, 1);
}

TEST_F(CamfollowTest, ACrashBacksOffCirclesAndSlowsTimeForASecond) {
  run(3);
  crashcheck::iscrashed = true;
  frames(1);
  EXPECT_FLOAT_EQ(engine::time_scale(), 0.3f);
  EXPECT_FALSE(drawn("Camera"));
  const float angle = camfollow::angle;
  run(0.5);  // real seconds: 0.15 of game time
  EXPECT_NEAR(camfollow::angle - angle, camfollow::kTurnRate * 0.15f, 0.5f);
  run(3);
  EXPECT_FLOAT_EQ(engine::time_scale(), 1);
  EXPECT_NEAR(follow_->distance, 10, 0.1f);
  EXPECT_NEAR(camfollow::height, 3, 0.1f);
}

TEST_F(CamfollowTest, APausedGameHoldsTheCameraStill) {
  // Half way through settling into the high chase, and through a turn of the orbit view.
  for (int view : {1, 5}) {
    camfollow::camview = view;
    run(0.2);
    engine::set_time_scale(0);
    const engine::Vec3 at = camera_->position();
    const float distance = follow_->distance, angle = camfollow::angle;
    run(1);
    EXPECT_LT(glm::distance(camera_->position(), at), 1e-4f) << view;
    EXPECT_EQ(follow_->distance, distance);
    EXPECT_EQ(camfollow::angle, angle);
    engine::set_time_scale(1);
    run(0.5);
    EXPECT_GT(glm::distance(camera_->position(), at), 0.01f) << view;
  }
}

TEST_F(CamfollowTest, TheOrbitAndTheSettlingFeelTheSameAtAnyFrameRate) {
  struct Seen {
    float angle, distance;
  };
  auto orbit = [&](float dt) {
    camfollow::camview = 5, camfollow::angle = 0;
    follow_->distance = 20;
    run(1, dt);
    return Seen{camfollow::angle, follow_->distance};
  };
  const Seen at60 = orbit(1 / 60.0f);
  EXPECT_NEAR(at60.angle, camfollow::kTurnRate, 0.6f);
  for (float dt : {1 / 30.0f, 1 / 144.0f}) {
    const Seen s = orbit(dt);
    EXPECT_NEAR(s.angle, at60.angle, 0.6f) << dt;
    EXPECT_NEAR(s.distance, at60.distance, 0.05f) << dt;
  }
}

// The parts the camera follows are kept once found; a train made anew (a reload, another train
// shown) is followed from the frame it is there, and while there is none the camera stays put.
TEST_F(CamfollowTest, ATrainMadeAnewIsFollowedFromTheFrameItIsThere) {
  click_camera_button();
  ASSERT_EQ(camfollow::camview, 2);
  ASSERT_LT(glm::distance(camera_->position(), engine::Vec3(0, 2, 3)), 1e-4f);
  rt_->world.destroy(train_);
  frames(3);
  EXPECT_LT(glm::distance(camera_->position(), engine::Vec3(0, 2, 3)), 1e-4f) << "no train: where it was";
  engine::SceneObject* other = rt_->world.create("Body");
  other->tag = "Playerbody";
  other->set_position({100, 0, 40});
  rt_->world.create("Driverposition", other)->set_local_position({0, 2, 3});
  frames(1);
  EXPECT_LT(glm::distance(camera_->position(), engine::Vec3(100, 2, 43)), 1e-4f) << "the new cab";
  // Another of the parts' names coming later does not take the camera off the train it follows.
  rt_->world.create("Driverposition")->set_position({-50, 0, 0});
  frames(1);
  EXPECT_LT(glm::distance(camera_->position(), engine::Vec3(100, 2, 43)), 1e-4f);
}

}  // namespace
