// The tween rules: easing ends, replacement by a newer request, identical requests dropped,
// waiting requests not counted, completion callbacks, and game time (stretched, stopped).
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/object_alpha.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

// Checks the bare curves without a scene. Both ends are compared exactly, because a tween has to
// land on its target without a rounding remainder; the exponential formulas by themselves would
// miss by 2^-10. The halfway values tell the curves apart.
TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
  struct Case {
    Ease curve;
    float at_half;
  };
  // The sine's argument comes to 150 degrees past a full turn, so this is 1 + 0.03125 * 0.5 =
  // 1.015625.
  const float elastic_half = std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * 3.14159265f / 0.3f) + 1;
  for (const Case& c : {Case{Ease::ExpoOut, 0.96875f}, Case{Ease::ExpoIn, 0.03125f}, Case{Ease::QuadOut, 0.75f},
                        Case{Ease::ElasticOut, elastic_half}}) {
    SCOPED_TRACE(static_cast<int>(c.curve));
    EXPECT_EQ(ease(c.curve, 0), 0.0f);
    EXPECT_EQ(ease(c.curve, 1), 1.0f);
    EXPECT_NEAR(ease(c.curve, 0.5f), c.at_half, 1e-5);
  }
  // Elastic out overshoots the target before it settles.
  EXPECT_GT(ease(Ease::ElasticOut, 0.2f), 1.0f);
}

// One object carries both things the tweens act on: a screen texture whose alpha is faded, and a
// Ticker whose Tick method is called by name on completion, so Ticks counts completions.
class TweenTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
    o_ = rt_->world.create("Panel");
    tex_ = o_->add<ScreenTexture>();
    auto made = classes().make("Ticker");
    // The cast is unchecked and relies on the class registered as "Ticker" being that type. The
    // object shares ownership once the component is added, which keeps this raw pointer valid
    // while the object lives.
    ticker_ = static_cast<Ticker*>(made.get());
    ticker_->Delay = ticker_->First = 1000;  // its own calls never come; only completions count
    o_->add_component(made);
  }
  Tweens& tweens() { return *rt_->module<Tweens>(); }
  SceneObject* o_ = nullptr;
  ScreenTexture* tex_ = nullptr;
  Ticker* ticker_ = nullptr;
};

TEST_F(TweenTest, EachCurveEndsExactlyOnItsTargetAndCallsItsCompletionOnce) {
  for (Ease curve : {Ease::ExpoOut, Ease::ExpoIn, Ease::QuadOut, Ease::ElasticOut}) {
    SCOPED_TRACE(static_cast<int>(curve));
    // Each curve starts again from y 0.1, since the previous round left it on the target.
    o_->set_position(Vec3(0.2f, 0.1f, 0));
    int before = ticker_->Ticks;
    move_to(o_, Axis::Y, 0.9f, 0.5f, 0, curve, "Tick");
    fade_to(o_, 0.25f, 0.5f, 0, curve);
    frames(15);
    EXPECT_EQ(ticker_->Ticks, before) << "not finished after 0.25 s";
    // 15 + 20 frames at 60 a second are about 0.58 s, just past the 0.5 s duration.
    frames(20);
    EXPECT_EQ(o_->position().y, 0.9f);
    EXPECT_EQ(o_->position().x, 0.2f);
    EXPECT_EQ(tex_->colour.a, 0.25f);
    EXPECT_EQ(ticker_->Ticks, before + 1);
  }
}

// A fade reaches whatever shows an object, each part registered by the module that owns it: a mesh
// object's every material, and with a screen texture beside it, the texture's alpha is the one read.
TEST_F(TweenTest, FadesReachMeshMaterialsAndTheScreenTextureIsReadFirst) {
  SceneObject* box = rt_->world.create("Box");
  auto* mesh = box->add<MeshRenderer>();
  // Only the second material is changed, so reading 1.0 below proves that the first one is read.
  // Both then end at 0.25, although they started from different alphas.
  mesh->material(1).colour.a = 0.8f;
  EXPECT_EQ(object_alpha(*box), 1.0f) << "the first material's alpha";
  fade_to(box, 0.25f, 0.5f, 0, Ease::QuadOut);
  frames(35);
  EXPECT_EQ(mesh->materials[0].colour.a, 0.25f);
  EXPECT_EQ(mesh->materials[1].colour.a, 0.25f);
  mesh->materials.clear();
  EXPECT_FALSE(object_alpha(*box)) << "a mesh without materials shows no alpha";

  auto* panel_mesh = o_->add<MeshRenderer>();
  tex_->colour.a = 0.5f;
  EXPECT_EQ(object_alpha(*o_), 0.5f) << "the screen texture is read before the mesh";
  // Reading stops at the first part that shows an alpha, but writing goes to all of them, so
  // texture and mesh stay in step.
  EXPECT_TRUE(set_object_alpha(*o_, 0.1f));
  EXPECT_EQ(tex_->colour.a, 0.1f);
  EXPECT_EQ(panel_mesh->materials[0].colour.a, 0.1f);
}

TEST_F(TweenTest, ANewRequestOfTheSameKindStopsTheRunningOne) {
  move_to(o_, Axis::Y, 1, 1, 0, Ease::QuadOut, "Tick");
  frames(10);
  // The kind is the move itself, not its axis: a move along X stops one along Y and leaves y where
  // it had got to.
  move_to(o_, Axis::X, 0.5f, 0.2f, 0, Ease::QuadOut);
  frames(1);
  const float y_stopped = o_->position().y;
  EXPECT_GT(y_stopped, 0.0f);
  // Long enough for the one-second move to have ended, had it still been running.
  frames(80);
  EXPECT_EQ(o_->position().y, y_stopped) << "the replaced move went on";
  EXPECT_EQ(o_->position().x, 0.5f);
  EXPECT_EQ(ticker_->Ticks, 0) << "a stopped request never completes";
}

TEST_F(TweenTest, OtherKindsRunSideBySide) {
  move_to(o_, Axis::Y, 1, 0.5f, 0, Ease::QuadOut);
  fade_to(o_, 0, 0.5f, 0, Ease::QuadOut);
  frames(2);
  EXPECT_EQ(tweens().running(*o_, TweenKind::MoveTo), 1);
  EXPECT_EQ(tweens().running(*o_, TweenKind::FadeTo), 1);
  frames(40);
  EXPECT_EQ(o_->position().y, 1.0f);
  EXPECT_EQ(tex_->colour.a, 0.0f);
}

TEST_F(TweenTest, AnIdenticalRequestIsDroppedAndTheRunningOneGoesOn) {
  move_to(o_, Axis::Y, 1, 1, 0, Ease::QuadOut, "Tick");
  frames(30);  // half way
  move_to(o_, Axis::Y, 1, 1, 0, Ease::QuadOut, "Tick");
  // 30 + 32 frames pass the first request's end at 60; one restarted half way would need 90.
  frames(32);  // the first one is over by now; a restart would still be running
  EXPECT_EQ(o_->position().y, 1.0f);
  EXPECT_EQ(ticker_->Ticks, 1);
  EXPECT_EQ(tweens().running(*o_, TweenKind::MoveTo), 0);
}

TEST_F(TweenTest, AWaitingRequestDoesNotCountAsRunning) {
  move_to(o_, Axis::X, 1, 0.2f, 0.5f, Ease::QuadOut, "Tick");  // waits 0.5 s
  move_to(o_, Axis::Y, 1, 2, 0, Ease::QuadOut);                // starts now: nothing runs yet
  frames(2);
  EXPECT_EQ(tweens().waiting(*o_), 1);
  EXPECT_EQ(tweens().running(*o_, TweenKind::MoveTo), 1);
  EXPECT_GT(o_->position().y, 0.0f) << "the waiting request must not block the new one";
  // Frame 32 is past the 0.5 s delay. Replacement happens when the waiting request starts, not
  // when it was made.
  frames(30);  // the waiting one starts and stops the long move
  const float y_stopped = o_->position().y;
  EXPECT_LT(y_stopped, 1.0f);
  frames(60);
  EXPECT_EQ(o_->position().y, y_stopped);
  EXPECT_EQ(o_->position().x, 1.0f);
  EXPECT_EQ(ticker_->Ticks, 1);
}

TEST_F(TweenTest, ARequestRunsFromTheValueAtItsStartNotAtItsRequest) {
  move_to(o_, Axis::X, 1, 0.25f, 0.5f, Ease::QuadOut);
  frames(10);
  o_->set_position(Vec3(0.8f, 0, 0));
  // The delay ends after 30 frames and this is the 31st. A start value taken at the request would
  // put x near 0 here.
  frames(21);  // just started: close to 0.8, not to 0
  EXPECT_GE(o_->position().x, 0.8f);
  frames(30);
  EXPECT_EQ(o_->position().x, 1.0f);
}

TEST_F(TweenTest, FadeFromJumpsAtOnceAndReturnsToTheOwnAlphaAfterItsDelay) {
  tex_->colour.a = 0.5f;
  // The target is the 0.5 the texture had at the call; the 0 is written at once, before any frame
  // runs.
  fade_from(o_, 0, 0.5f, 1, Ease::ExpoOut);
  EXPECT_EQ(tex_->colour.a, 0.0f);
  frames(55);
  EXPECT_EQ(tex_->colour.a, 0.0f) << "still in its delay";
  // 100 frames in all are about 1.67 s, past the delay of 1 s plus the fade of 0.5 s.
  frames(45);
  EXPECT_EQ(tex_->colour.a, 0.5f);
}

TEST_F(TweenTest, GameTimeStretchesAtATenthAndStandsStillAtZero) {
  rt_->clock.set_time_scale(0.1f);
  // At a tenth of the speed, 0.03 s of game time take 0.3 s: unfinished after 0.25 s, done after
  // 0.35 s.
  move_to(o_, Axis::Y, 0.2f, 0.03f, 0, Ease::ExpoOut, "Tick");
  seconds(0.25);
  EXPECT_LT(o_->position().y, 0.2f);
  EXPECT_EQ(ticker_->Ticks, 0);
  seconds(0.1);
  EXPECT_EQ(o_->position().y, 0.2f);
  EXPECT_EQ(ticker_->Ticks, 1);

  rt_->clock.set_time_scale(0);
  // Requests made while time stands still are kept. The move's progress and the fade's delay both
  // wait for the clock to run again.
  move_to(o_, Axis::Y, 0.6f, 0.1f, 0, Ease::ExpoOut);
  fade_to(o_, 0, 0.1f, 0.2f, Ease::ExpoOut);
  seconds(2);
  EXPECT_EQ(o_->position().y, 0.2f);
  EXPECT_EQ(tex_->colour.a, 0.5f);
  rt_->clock.set_time_scale(1);
  seconds(0.5);
  EXPECT_EQ(o_->position().y, 0.6f);
  EXPECT_EQ(tex_->colour.a, 0.0f);
}

// A menu over a stopped game: its tweens keep the frames' own time, its delays as well, while
// one on game time beside them stands still.
TEST_F(TweenTest, RealTimeTweensRunOnWhileTheGameIsSlowedOrStopped) {
  SceneObject* other = rt_->world.create("Other");
  for (float scale : {0.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    o_->set_position(Vec3(0));
    other->set_position(Vec3(0));
    rt_->clock.set_time_scale(scale);
    move_to_real_time(o_, Axis::Y, 0.5f, 0.25f, 0.5f, Ease::ExpoOut);
    fade_to_real_time(o_, 0, 0.25f, 0.5f, Ease::ExpoOut);
    move_to(other, Axis::Y, 0.5f, 0.25f, 0.5f, Ease::ExpoOut);
    for (int i = 0; i < 27; ++i) rt_->frame(1.0f / 60);  // not yet half a second: still waiting
    EXPECT_EQ(o_->position().y, 0.0f);
    for (int i = 0; i < 21; ++i) rt_->frame(1.0f / 60);
    EXPECT_EQ(o_->position().y, 0.5f);
    EXPECT_EQ(tex_->colour.a, 0.0f);
    EXPECT_EQ(other->position().y, 0.0f);
    tex_->colour.a = 0.5f;
  }
  rt_->clock.set_time_scale(1);
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedAndAMissingObjectIsIgnored) {
  auto ticker = o_->get_shared<Ticker>();  // outlives the object, to count completions after it
  move_to(o_, Axis::Y, 1, 1, 0, Ease::QuadOut, "Tick");
  fade_to(o_, 0, 1, 2, Ease::QuadOut, "Tick");  // one still waiting for its delay
  frames(2);
  // The size counts the running move and the waiting fade alike.
  ASSERT_EQ(Tweens::current()->size(), 2u);
  rt_->world.destroy(o_);
  frames(2);
  EXPECT_EQ(Tweens::current()->size(), 0u) << "both went with their object";
  // Covers the fade's whole 2 s delay and 1 s run, so a completion left behind would have come by
  // now.
  frames(180);
  EXPECT_EQ(ticker->Ticks, 0) << "no completion for a tween whose object is gone";
  testing::internal::CaptureStderr();
  move_to(nullptr, Axis::Y, 1, 1, 0, Ease::QuadOut);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "a missing object is reported";
  EXPECT_EQ(Tweens::current()->size(), 0u) << "and nothing is kept for it";
}

}  // namespace
