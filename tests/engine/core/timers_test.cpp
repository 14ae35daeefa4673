// Game time, delayed calls and routines: due times, time scale, cancelling, and their end with
// their object.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

class TimersTest : public SceneTest {};

TEST_F(TimersTest, DelayedCallsFireOnceOrRepeatInGameTime) {
  ASSERT_TRUE(load("Sandbox"));
  auto& t = behaviour<Ticker>("Ticker");  // Tick after 1 s; Beat after 0.5 s, then every 0.5 s
  frames(1);                              // first frame schedules them
  seconds(0.95);
  EXPECT_EQ(t.Ticks, 0);
  EXPECT_EQ(t.Beats, 1);
  seconds(0.1);
  EXPECT_EQ(t.Ticks, 1);
  EXPECT_EQ(t.Beats, 2);
  seconds(2.0);
  EXPECT_EQ(t.Ticks, 1) << "a delayed call fires once";
  EXPECT_EQ(t.Beats, 6);
  t.call_method("StopBeat");
  seconds(2.0);
  EXPECT_EQ(t.Beats, 6);
}

TEST_F(TimersTest, TimeScaleStretchesAndStopsEverything) {
  struct Case {
    float scale;
    double real_seconds;
    int ticks, steps;
  };
  // Tick is due 1 s of game time after the first frame, Stepper steps every 1 s.
  for (Case c : {Case{1.0f, 1.1, 1, 1}, Case{0.1f, 9.5, 0, 0}, Case{0.1f, 10.5, 1, 1}, Case{0.0f, 30.0, 0, 0}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.scale) + ", " + std::to_string(c.real_seconds) + " s");
    TearDown();
    SetUp();
    ASSERT_TRUE(load("Sandbox"));
    frames(1);
    rt_->clock.set_time_scale(c.scale);
    double game_before = rt_->clock.game_time();
    seconds(c.real_seconds);
    EXPECT_EQ(behaviour<Ticker>("Ticker").Ticks, c.ticks);
    EXPECT_EQ(behaviour<Stepper>("Stepper").Steps, c.steps);
    EXPECT_NEAR(rt_->clock.game_time() - game_before, c.real_seconds * c.scale, 0.02);
  }
}

TEST_F(TimersTest, NoPhysicsStepsAtTimeScaleZeroAndFiftyPerGameSecond) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  auto& c = behaviour<Counter>("Root");
  int before = c.PhysicsSteps;
  seconds(1.0);
  EXPECT_NEAR(c.PhysicsSteps - before, 50, 1);
  rt_->clock.set_time_scale(0);
  before = c.PhysicsSteps;
  seconds(2.0);
  EXPECT_EQ(c.PhysicsSteps, before);
  EXPECT_EQ(rt_->clock.frame_time(), 0.0f);
}

TEST_F(TimersTest, TimeScaleAndPhysicsStepsOfAFrameAreBounded) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  struct Case {
    float asked, kept;
  };
  for (Case c : {Case{1e7f, 100}, Case{std::numeric_limits<float>::infinity(), 100}, Case{-3, 0},
                 Case{std::nanf(""), 0}, Case{2.5f, 2.5f}}) {
    rt_->clock.set_time_scale(c.asked);
    EXPECT_EQ(rt_->clock.time_scale(), c.kept) << "asked for " << c.asked;
  }
  // At 100 times, a 1/60 s frame asks for 83 steps: 10 run, the rest are dropped, said once.
  auto& counter = behaviour<Counter>("Root");
  rt_->clock.set_time_scale(100);
  int before = counter.PhysicsSteps;
  testing::internal::CaptureStderr();
  frames(3);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(counter.PhysicsSteps - before, 30);
  const auto first = err.find("physics fell behind");
  EXPECT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("physics fell behind", first + 1), std::string::npos) << err;
  EXPECT_LE(rt_->clock.physics_fraction(), 1.0f);
  // What was dropped is not owed: back at normal speed a second holds its 50 steps, no more.
  rt_->clock.set_time_scale(1);
  before = counter.PhysicsSteps;
  seconds(1.0);
  EXPECT_NEAR(counter.PhysicsSteps - before, 50, 1);
}

TEST_F(TimersTest, FrameTimeIsCappedAtAThirdOfASecond) {
  ASSERT_TRUE(load("Blank"));
  rt_->frame(2.0f);
  EXPECT_FLOAT_EQ(rt_->clock.frame_time(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(rt_->clock.unscaled_frame_time(), 1.0f / 3.0f);
  EXPECT_DOUBLE_EQ(rt_->clock.real_time(), 2.0);
}

TEST_F(TimersTest, RoutinesAndCallsEndWhenTheirObjectIsDeactivatedOrDestroyed) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  auto& stepper = behaviour<Stepper>("Stepper");
  auto& ticker = behaviour<Ticker>("Ticker");
  obj("Stepper")->set_active(false);
  obj("Ticker")->set_active(false);
  seconds(2.0);
  EXPECT_EQ(stepper.Steps, 0);
  EXPECT_EQ(ticker.Ticks, 0);
  EXPECT_EQ(ticker.Beats, 0);
  std::size_t routines = rt_->scheduler.routine_count();
  rt_->world.destroy(obj("Survivor"));
  frames(2);
  EXPECT_EQ(rt_->scheduler.routine_count(), routines - 2);
}

TEST_F(TimersTest, DelayedCallsKeepRunningWhileTheBehaviourIsSwitchedOff) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  auto& t = behaviour<Ticker>("Ticker");
  t.set_enabled(false);
  seconds(1.1);
  EXPECT_EQ(t.Ticks, 1);
}

TEST_F(TimersTest, FrameWaitsResumeOncePerFrame) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);  // routines start here and wait for the next frame
  auto& s = behaviour<Stepper>("Stepper");
  frames(10);
  EXPECT_EQ(s.FrameSteps, 10);
}

TEST_F(TimersTest, UnknownMethodNameIsReportedOnceAndIgnored) {
  ASSERT_TRUE(load("Sandbox"));
  auto& t = behaviour<Ticker>("Ticker");
  testing::internal::CaptureStderr();
  t.call_later("NoSuchMethod", 0.1f);
  t.call_later("NoSuchMethod", 0.2f);
  t.call_method("NoSuchMethod");
  seconds(0.5);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("class Ticker has no callable method \"NoSuchMethod\""), std::string::npos) << err;
  EXPECT_EQ(err.find("NoSuchMethod"), err.rfind("NoSuchMethod")) << "reported once: " << err;
  EXPECT_FALSE(t.has_pending_call("NoSuchMethod"));
}

namespace {
// A routine started on another object lives with that object, not with the caller.
class Chain : public engine::Behaviour {
 public:
  int done = 0;
  engine::Routine run(float s) {
    co_await engine::wait_seconds(s);
    ++done;
  }
};
}  // namespace

TEST_F(TimersTest, RoutineStartedOnASurvivorOutlivesTheCallersScene) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  auto host = std::make_shared<Chain>();
  obj("Survivor")->add_component(host);
  auto caller = std::make_shared<Chain>();
  obj("Root")->add_component(caller);
  host->start_routine(caller->run(2.0f));  // runs on the survivor; counts into the caller
  host->start_routine(host->run(2.0f));
  caller->start_routine(caller->run(2.0f));
  ASSERT_TRUE(load("Blank"));
  seconds(2.1);
  EXPECT_EQ(host->done, 1);
  EXPECT_EQ(caller->done, 1) << "only the routine on the survivor ran: the caller's own one ended";
}

namespace {
// Switches its own object off in the first steps of a routine, or schedules a call while off.
class Hider : public engine::Behaviour {
 public:
  int steps = 0, ticks = 0;
  static void describe(engine::ClassBuilder<Hider>& c) { c.method("Tick", &Hider::Tick); }
  void Tick() { ++ticks; }
  engine::Routine hide_then_wait() {
    object()->set_active(false);
    co_await engine::wait_seconds(0.1f);
    ++steps;
  }
};
}  // namespace

TEST_F(TimersTest, NothingRunsOnAnObjectThatIsSwitchedOff) {
  engine::classes().add<Hider>("Hider");
  ASSERT_TRUE(load("Blank"));
  engine::SceneObject* a = rt_->world.create("A");
  auto* hider = static_cast<Hider*>(a->add_component(engine::classes().make("Hider")));
  hider->start_routine(hider->hide_then_wait());
  EXPECT_FALSE(a->active());
  hider->call_later("Tick", 0.1f);
  frames(30);
  EXPECT_EQ(hider->steps, 0) << "the routine ended with its object's switching off";
  EXPECT_EQ(hider->ticks, 0) << "a call made while switched off never comes";
  EXPECT_EQ(rt_->scheduler.routine_count(), 0u);
}

namespace {
// Destroys another object, then asks for a template that is not there, in one every-frame call.
class Wrecker : public engine::Behaviour {
 public:
  engine::ObjectRef victim;
  bool tried = false;
  void frame() override {
    if (tried) return;
    tried = true;
    engine::destroy(victim.get());
    EXPECT_EQ(engine::instantiate("Sandbox/Missing", {}, engine::Quat(1, 0, 0, 0)), nullptr);
  }
};
}  // namespace

TEST_F(TimersTest, AFailedInstanceLeavesOtherDestructionsToTheEndOfTheFrame) {
  ASSERT_TRUE(load("Blank"));
  auto wrecker = std::make_shared<Wrecker>();
  rt_->world.create("Wrecker")->add_component(wrecker);
  engine::SceneObject* victim = rt_->world.create("Victim");
  victim->add<Counter>();
  wrecker->victim = engine::ObjectRef(victim);
  testing::internal::CaptureStderr();
  frames(1);  // the victim is still walked after the failed instance: it must still be whole
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(wrecker->victim) << "gone at the end of the frame";
  EXPECT_NE(rt_->world.find("Wrecker"), nullptr);
}
