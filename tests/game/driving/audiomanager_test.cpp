#include "game/driving/audiomanager.hpp"
#include "game/state/level.hpp"

#include "engine/audio/mixer.hpp"
#include "engine/audio/volume.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/move.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using engine::AudioSource;

class AudiomanagerTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Move::Speed = 0;
    crashcheck::iscrashed = false;
    engine::set_master_volume(1);
    ASSERT_TRUE(load("Soundtest"));
    frames(1);
    am_ = Audiomanager::mee.get();
    ASSERT_NE(am_, nullptr);
    own_ = obj("Audiomanager")->get<AudioSource>();
    brake_ = obj("Brakesoundobj")->get<AudioSource>();
    crash_ = obj("Crashsoundobj")->get<AudioSource>();
    slow_ = engine::load_clip("Sounds/Slowloop");
    fast_ = engine::load_clip("Sounds/Fastloop");
    ASSERT_TRUE(slow_ && fast_ && brake_->clip() && crash_->clip()) << "generated sounds missing";
  }
  void TearDown() override {
    Move::Speed = 0;
    crashcheck::iscrashed = false;
    Audiomanager::mee.reset();
    SceneTest::TearDown();
  }
  // "stopped", "slow" or "fast": what the running sound is doing.
  std::string running() const {
    if (!own_->main_playing()) return "stopped";
    if (own_->clip() == slow_ && own_->loop) return "slow";
    if (own_->clip() == fast_ && own_->loop) return "fast";
    return "other";
  }
  Audiomanager* am_ = nullptr;
  AudioSource *own_ = nullptr, *brake_ = nullptr, *crash_ = nullptr;
  std::shared_ptr<const engine::AudioClip> slow_, fast_;
};

TEST_F(AudiomanagerTest, RunningSoundFollowsTheSpeedFigure) {
  struct Step {
    int speed;
    bool crashed;
    const char* expect;
  };
  // One run through the thresholds; each line holds a few frames.
  const Step steps[] = {
      {0, false, "stopped"}, {80, false, "stopped"},  // 80 from rest keeps the silence
      {1, false, "slow"},    {79, false, "slow"},    {80, false, "slow"},    {81, false, "fast"},
      {80, false, "fast"},   {200, false, "fast"},   {79, false, "slow"},    {0, false, "stopped"},
      {50, false, "slow"},   {90, true, "slow"},  // crashed while moving: nothing changes
      {0, true, "stopped"},  {50, true, "stopped"},  {-5, false, "stopped"},
  };
  int line = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE("step " + std::to_string(line++) + ": speed " + std::to_string(s.speed));
    Move::Speed = s.speed;
    crashcheck::iscrashed = s.crashed;
    frames(3);
    EXPECT_EQ(running(), s.expect);
  }
}

TEST_F(AudiomanagerTest, BrakeSoundNeedsSpeedAndPlaysOnlyOnceAtATime) {
  struct Case {
    const char* what;
    int speed;
    bool crashed;
    bool plays;
  };
  const Case cases[] = {
      {"at rest", 0, false, false},
      {"speed 1", 1, false, true},
      {"fast", 120, false, true},
      {"crashed", 50, true, false},
      {"backwards figure", -3, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    brake_->stop();
    Move::Speed = c.speed;
    crashcheck::iscrashed = c.crashed;
    frames(2);
    const std::string before = running();
    am_->Brakesound();
    EXPECT_EQ(brake_->playing(), c.plays);
    am_->Brakesound();  // a second press while it plays is silent
    EXPECT_EQ(brake_->one_shots(), c.plays ? 1u : 0u);
    frames(1);
    EXPECT_EQ(running(), before);  // overlaid: the running sound goes on as it was
  }
  // Once the first brake sound is over, the next press is heard again.
  Move::Speed = 30;
  crashcheck::iscrashed = false;
  brake_->stop();
  am_->Brakesound();
  seconds(brake_->clip()->seconds() + 0.05);
  EXPECT_FALSE(brake_->playing());
  am_->Brakesound();
  EXPECT_TRUE(brake_->playing());
}

TEST_F(AudiomanagerTest, CrashPlaysOnceAndMutesTheRunningSound) {
  Move::Speed = 60;
  frames(2);
  ASSERT_EQ(running(), "slow");
  auto* mixer = rt_->module<engine::Mixer>();
  EXPECT_GT(mixer->last_peak(), 0.0f);

  // What the crash handling does at a crash.
  crashcheck::iscrashed = true;
  am_->Crashsound();
  am_->Stopsound();
  am_->Crashsound();  // a second crash contact while the first sound plays
  EXPECT_EQ(crash_->one_shots(), 1u);
  frames(1);
  EXPECT_GT(mixer->last_peak(), 0.0f);  // the crash is heard

  seconds(crash_->clip()->seconds() + 0.05);
  EXPECT_FALSE(crash_->playing());
  EXPECT_TRUE(own_->main_playing());  // still running, but muted
  EXPECT_EQ(mixer->last_peak(), 0.0f);

  crashcheck::iscrashed = false;  // muted for the rest of the run, whatever the speed does
  Move::Speed = 100;
  frames(3);
  EXPECT_EQ(running(), "fast");
  EXPECT_EQ(mixer->last_peak(), 0.0f);

  am_->Crashsound();  // the first one is over: a new crash is heard
  EXPECT_TRUE(crash_->playing());
}

TEST_F(AudiomanagerTest, HornStopsTheLoopAndPlaysOnce) {
  Move::Speed = 90;
  frames(2);
  ASSERT_EQ(running(), "fast");
  am_->Hornsound();
  EXPECT_FALSE(own_->main_playing());
  EXPECT_EQ(own_->one_shots(), 1u);
  frames(2);  // the loop waits while the horn is playing
  EXPECT_FALSE(own_->main_playing());
  seconds(1.1);
  EXPECT_EQ(own_->one_shots(), 0u);
  EXPECT_EQ(running(), "fast");
}

}  // namespace

namespace {
// The brake button on the driving HUD reaches the sounds through the published manager.
TEST_F(AudiomanagerTest, BrakeButtonPlaysTheBrakeSoundWhileMoving) {
  ASSERT_TRUE(engine::instantiate("Hud/Driving", {0, 0, 0}, engine::Quat(1, 0, 0, 0)));
  frames(1);
  auto* brakes = obj("Brakes")->get<engine::ScreenTexture>();
  ASSERT_NE(brakes, nullptr);
  engine::Rect r = brakes->screen_rect();
  const engine::Vec2 centre(r.x + r.w / 2, r.y + r.h / 2);

  Move::Speed = 0;  // at rest: the button brakes, silently
  input_->feed_touch(1, engine::TouchPhase::Began, centre);
  frames(1);
  EXPECT_TRUE(controls().button_brake);
  EXPECT_FALSE(brake_->playing());
  input_->feed_touch(1, engine::TouchPhase::Ended, centre);
  frames(1);

  Move::Speed = 30;
  input_->feed_touch(2, engine::TouchPhase::Began, centre);
  frames(1);
  EXPECT_TRUE(brake_->playing());
}
}  // namespace

namespace {
// The published manager outlives its scene; called then, it has nothing to play and does nothing.
TEST_F(AudiomanagerTest, ManagerLeftFromAnEarlierSceneDoesNothing) {
  std::shared_ptr<Audiomanager> old = Audiomanager::mee;
  ASSERT_TRUE(load("Blank"));
  ASSERT_EQ(old->object(), nullptr);
  Move::Speed = 40;
  old->Slowsound();
  old->Fastsound();
  old->Brakesound();
  old->Crashsound();
  old->Stopsound();
  old->Hornsound();
  // What this guards against is a read of freed sources, which the sanitizer build reports.
}
}  // namespace
