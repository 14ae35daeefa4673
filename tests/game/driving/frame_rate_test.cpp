// The train on the test track at different frame rates: the drive gives the same acceleration at
// 30, 60, 120 and 144 frames a second, and what the player sees moves by nearly equal steps each
// frame although physics moves it only every 0.02 s.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

class FrameRateTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Drag::Isbrake = true;
    Drag::Issteambrake = false;
    Drag::diffvalue = 0;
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
    Drag::Isbrake = false;
    Drag::diffvalue = 0.2f;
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
    for (std::size_t i = 0; i < steps.size(); ++i)
      EXPECT_NEAR(steps[i], expected, expected * 0.1f) << "frame " << i;
    // What behaviours and scripts read is still the simulated pose, which moves in whole steps.
    EXPECT_LE(glm::distance(body->position(), body->shown_position()), 50 * 0.35f * 0.02f + 1e-3f);
  }
}

}  // namespace
