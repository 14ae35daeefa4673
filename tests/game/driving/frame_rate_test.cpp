// The train on the test track at different frame rates: the drive gives the same acceleration at
// 30, 60, 120 and 144 frames a second, and what the player sees moves by nearly equal steps each
// frame although physics moves it only every 0.02 s.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

class FrameRateTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    controls().brake = true;
    controls().button_brake = false;
    controls().lever = 0;
    crashcheck::iscrashed = false;
    Leveltarget::islevelcomplete = false;
    Leveltarget::mee.reset();
  }
  [[nodiscard]] testing::AssertionResult start(int train, float fps) {
    Menu::Trainnumber = train;
    testing::AssertionResult loaded = load("Testtrack");
    dt_ = 1.0f / fps;
    if (loaded) run(2);
    return loaded;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) rt_->frame(dt_);
  }
  void full_lever() {
    controls().brake = false;
    controls().lever = 0.2f;
  }
  RigidBody& tyre() { return *obj("Tyre1")->get<RigidBody>(); }
  float dt_ = 1.0f / 60;
};

// Time from the lever's release of the brake to speed figure 80, measured at 60 frames a second
// (the README's driving figures), must hold at every rate.
TEST_F(FrameRateTest, FullLeverReachesEightyInTheSameTimeAtEveryFrameRate) {
  struct Case {
    int train;
    float seconds_to_80;
  } trains[] = {{1, 10.2f}, {3, 14.9f}, {5, 15.8f}};
  for (const Case& c : trains) {
    for (float fps : {30.0f, 60.0f, 120.0f, 144.0f}) {
      SCOPED_TRACE("train " + std::to_string(c.train) + " at " + std::to_string(fps) + " frames a second");
      ASSERT_TRUE(start(c.train, fps));
      full_lever();
      const double from = rt_->clock.scene_time();
      while (Move::Speed < 80 && rt_->clock.scene_time() - from < 60) run(1);
      EXPECT_NEAR(rt_->clock.scene_time() - from, c.seconds_to_80, 0.25);
    }
  }
}

TEST_F(FrameRateTest, ShownTrainMovesByNearlyEqualStepsEveryFrame) {
  for (float fps : {60.0f, 144.0f}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    ASSERT_TRUE(start(5, fps));
    full_lever();
    // Top speed, on the straight before the first curve.
    while (tyre().speed() < 50 * 0.35f - 1e-3f) run(1);
    SceneObject* body = obj("Body");
    ASSERT_NE(body, nullptr);
    std::vector<float> steps;
    Vec3 last = body->shown_position();
    for (int i = 0; i < 60; ++i) {
      run(1);
      const Vec3 now = body->shown_position();
      steps.push_back(glm::distance(now, last));
      last = now;
    }
    const float expected = 50 * 0.35f * dt_;
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected, expected * 0.1f) << "frame " << i;
    // What behaviours and scripts read is still the simulated pose, which moves in whole steps.
    EXPECT_LE(glm::distance(body->position(), body->shown_position()), 50 * 0.35f * 0.02f + 1e-3f);
  }
}

// However the lever is driven (a finger, a held key, the controller's stick), it reaches the same
// controls; and each way gives the train the same speed in the same game time at every frame
// rate (a key and the stick move the lever at a rate, a finger at once, so only their ends meet).
TEST_F(FrameRateTest, TouchKeysAndTheControllerDriveTheLeverToTheSameRun) {
  enum class Way { Touch, Key, Stick };
  struct Case {
    const char* what;
    Way way;
    float fps;
  } cases[] = {{"a finger at 60", Way::Touch, 60},  {"the Up key at 30", Way::Key, 30},
               {"the Up key at 60", Way::Key, 60},  {"the Up key at 144", Way::Key, 144},
               {"the stick at 60", Way::Stick, 60}, {"the stick at 144", Way::Stick, 144}};
  float first[3] = {-1, -1, -1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(start(1, c.fps));
    const Rect area = obj("Leverarea")->get<ScreenTexture>()->screen_rect();
    const Vec2 low(area.x + area.w / 2, input_->to_pixels(Vec2(0, Drag::kBottom + 0.01f)).y);
    const Vec2 high(low.x, input_->to_pixels(Vec2(0, Drag::kTop + 0.02f)).y);
    switch (c.way) {
      case Way::Touch:
        input_->feed_touch(3, TouchPhase::Began, low);
        run(1);
        input_->feed_touch(3, TouchPhase::Moved, high);
        break;
      case Way::Key: input_->feed_key("up", true); break;
      case Way::Stick:
        input_->feed_pad_connected(0, true);
        input_->feed_pad_axis(0, "lefty", 1);
        break;
    }
    const double from = rt_->clock.scene_time();
    while (controls().lever < DriverControls::kTravel && rt_->clock.scene_time() - from < 3) run(1);
    EXPECT_FLOAT_EQ(controls().lever, DriverControls::kTravel);
    EXPECT_FALSE(controls().brake);
    EXPECT_FALSE(controls().button_brake);
    // The held key and stick stay held: the lever is at its top stop and goes no further.
    while (rt_->clock.scene_time() - from < 4) run(1);
    EXPECT_FLOAT_EQ(obj("Accel")->local_position().y, Drag::kTop) << "the knob shows the lever";
    const float speed = glm::length(tyre().velocity());
    EXPECT_GT(speed, 1) << "the train is under way";
    float& same = first[static_cast<int>(c.way)];
    if (same < 0) same = speed;
    EXPECT_NEAR(speed, same, same * 0.02f);
    input_->feed_key("up", false);
    input_->feed_pad_connected(0, false);
  }
}

}  // namespace
