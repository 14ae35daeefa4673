// The hint fingers' one tween under its two names, as the driving HUD's hints place them in
// Screentest (whose Hintstarter starts both fingers on its first frame): each name finds its own
// finger, publishes its own instance and keeps its own settings, and the whole tap (the wait, the
// fade, the moves out and back) goes by game time, whatever the frame time and the time scale.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object_alpha.hpp"
#include "game/levelflow/tweentexture.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

struct Named {
  const char* class_name;
  const char* object;
  Fingertap how;
};
const Named kFingers[] = {{"tweenTexture", "Finger", kFingertaps[0]}, {"tweentexture1", "Finger1", kFingertaps[1]}};

class FingertweenTest : public testing_support::SceneTest {};

TEST_F(FingertweenTest, EachNameIsItsOwnFingerWithItsOwnInstance) {
  ASSERT_TRUE(load("Screentest"));
  frames(2);
  for (const Named& n : kFingers) {
    SCOPED_TRACE(n.class_name);
    const engine::ClassInfo* info = engine::classes().find(n.class_name);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->method("Relocate"));
    engine::SceneObject* finger = obj(n.object);
    ASSERT_NE(finger, nullptr);
    int found = 0;
    for (const auto& c : finger->components()) found += c->class_info() == info;
    EXPECT_EQ(found, 1) << n.object << " carries the tween under its own name";
  }
  ASSERT_TRUE(tweenTexture::mee && tweentexture1::mee);
  EXPECT_EQ(tweenTexture::mee->object(), obj("Finger"));
  EXPECT_EQ(tweentexture1::mee->object(), obj("Finger1"));
  EXPECT_EQ(tweenTexture::how.axis, engine::Axis::Y);
  EXPECT_EQ(tweentexture1::how.axis, engine::Axis::X);
}

// Each case runs Screentest at a frame time and a time scale; the fingers must wait, show and tap
// at the same game times, and tap out and back as often per game second, within what the frame
// steps allow: a move ends on the first frame at or past its time, so a round trip takes from its
// ideal time up to about two frames more.
TEST_F(FingertweenTest, TapsByGameTimeAtEveryFrameTimeAndTimeScale) {
  struct Case {
    float frame, scale;
  };
  for (const Case& c : {Case{1 / 60.0f, 1}, Case{1 / 30.0f, 1}, Case{1 / 144.0f, 1}, Case{1 / 60.0f, 0.5f},
                        Case{1 / 30.0f, 0.25f}, Case{1 / 20.0f, 0.2f}}) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " s, time scale " << c.scale);
    ASSERT_TRUE(load("Screentest"));
    rt_->clock.set_time_scale(c.scale);
    const float step = c.frame * c.scale;  // game seconds a frame
    struct Watch {
      engine::SceneObject* o;
      Fingertap how;
      engine::Vec3 start;
      double moved = -1, shown = -1;  // game seconds after the start
      float lo = 1e9f, hi = -1e9f, prev = 0;
      int returns = 0;
      bool off_axis_still = true;
    };
    std::vector<Watch> watches;
    for (const Named& n : kFingers) watches.push_back({obj(n.object), n.how, obj(n.object)->position()});
    rt_->frame(c.frame);  // the Hintstarter starts both fingers in this frame
    const double t0 = rt_->clock.game_time();
    for (Watch& w : watches) w.prev = w.start[static_cast<int>(w.how.axis)];
    while (rt_->clock.game_time() - t0 < 8.2) {
      rt_->frame(c.frame);
      const double t = rt_->clock.game_time() - t0;
      for (Watch& w : watches) {
        const int a = static_cast<int>(w.how.axis);
        const engine::Vec3 p = w.o->position();
        for (int other = 0; other < 3; ++other)
          if (other != a && p[other] != w.start[other]) w.off_axis_still = false;
        if (w.moved < 0 && p[a] != w.start[a]) w.moved = t;
        if (w.shown < 0 && engine::object_alpha(*w.o).value_or(0) > w.how.shown_alpha - 1e-6f) w.shown = t;
        // Three seconds of taps, from a little after the first move.
        const double from = w.how.first_delay + 0.2;
        if (t > from && t <= from + 3) {
          w.lo = std::min(w.lo, p[a]), w.hi = std::max(w.hi, p[a]);
          const float middle = w.start[a] + w.how.reach / 2;
          if (w.prev >= middle && p[a] < middle) ++w.returns;
        }
        w.prev = p[a];
      }
    }
    for (const Watch& w : watches) {
      SCOPED_TRACE(w.o->name);
      const int a = static_cast<int>(w.how.axis);
      EXPECT_TRUE(w.off_axis_still) << "it taps along its own axis only";
      // A wait counts the frame it was asked in, so it may end a frame early.
      EXPECT_GE(w.moved, w.how.first_delay - step - 1e-4);
      EXPECT_LE(w.moved, w.how.first_delay + w.how.move_delay + 2 * step + 1e-4);
      EXPECT_GE(w.shown, w.how.show_delay - step - 1e-4);
      EXPECT_LE(w.shown, w.how.show_delay + 2 * step + 1e-4);
      EXPECT_NEAR(w.lo, w.start[a], 1e-4) << "each way back ends where it started";
      EXPECT_NEAR(w.hi, w.start[a] + w.how.reach, 1e-4) << "each way out ends at its reach";
      // A round trip: two moves, each of its delay and time, and a frame's wait and up to a frame
      // past its time.
      const float ideal = 2 * (w.how.move_delay + w.how.move_seconds);
      const float longest = 2 * (std::max(w.how.move_delay, step) + w.how.move_seconds + step);
      EXPECT_LE(w.returns, std::ceil(3 / ideal) + 1);
      EXPECT_GE(w.returns, std::floor(3 / longest) - 1);
    }
  }
}

// The sideways finger asks to be shown again at each return (each time with its second's wait, and
// the requests overlap), so a finger hidden meanwhile is soon back; the vertical one shows once.
TEST_F(FingertweenTest, OnlyTheSidewaysFingerShowsAgainAfterBeingHidden) {
  ASSERT_TRUE(load("Screentest"));
  rt_->clock.set_time_scale(0.5f);
  auto run = [&](double game_seconds) {
    const double until = rt_->clock.game_time() + game_seconds;
    while (rt_->clock.game_time() < until) frames(1);
  };
  auto alpha = [&](const char* name) { return engine::object_alpha(*obj(name)).value_or(-1); };
  run(5.5);
  ASSERT_NEAR(alpha("Finger"), 0.4f, 1e-6);
  ASSERT_NEAR(alpha("Finger1"), 0.4f, 1e-6);
  engine::set_object_alpha(*obj("Finger"), 0);
  engine::set_object_alpha(*obj("Finger1"), 0);
  run(0.2);
  EXPECT_NEAR(alpha("Finger1"), 0.4f, 1e-6);
  run(3);
  EXPECT_EQ(alpha("Finger"), 0.0f) << "the vertical finger stays as it was left";
}

}  // namespace
