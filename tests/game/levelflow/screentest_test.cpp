// The Screentest scene: Texturescale's probe, the text sizes, the pulsing glow, the tapping
// fingers and the scrolling arrows, in game time.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/levelflow/tweentexture.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using engine::Rect;

// Runs the Screentest scene frame by frame and reads the results from its textures, texts,
// positions and a material. The glow and the fingers are judged by their lowest and highest values
// over many frames, so the exact frame of a turn does not matter. Three tests then set the time
// scale to zero and expect the same values after further frames. The sizing test sets the screen
// size before each load.
class ScreentestTest : public testing_support::SceneTest {
 protected:
  engine::ScreenTexture& tex(const char* name) { return *obj(name)->get<engine::ScreenTexture>(); }
};

TEST_F(ScreentestTest, ProbeAndTextsAreSizedFromTheScreenWidth) {
  struct Case {
    int w, h;
    Rect probe;
    int t35, t40, t50;
  };
  // The sizes follow the width: the probe is 300/1920 of it and half as high, so 1000 gives 156.25
  // by 78.125. The text sizes are the width over 35, 40 and 50 with the fraction dropped: 1920 /
  // 35 = 54.86 gives 54. The two 1280 rows differ in height alone and expect equal sizes.
  for (const Case& c : {Case{1920, 1080, {0, 0, 300, 150}, 54, 48, 38}, Case{640, 480, {0, 0, 100, 50}, 18, 16, 12},
                        Case{1280, 720, {0, 0, 200, 100}, 36, 32, 25}, Case{1280, 1600, {0, 0, 200, 100}, 36, 32, 25},
                        Case{1000, 700, {0, 0, 156.25f, 78.125f}, 28, 25, 20}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    rt_->set_screen_size(c.w, c.h);
    ASSERT_TRUE(load("Screentest"));
    frames(1);
    Rect r = tex("Probe").screen_rect();
    EXPECT_NEAR(r.x, c.probe.x, 1e-3);
    EXPECT_NEAR(r.y, c.probe.y, 1e-3);
    EXPECT_NEAR(r.w, c.probe.w, 1e-3);
    EXPECT_NEAR(r.h, c.probe.h, 1e-3);
    EXPECT_EQ(obj("Text35")->get<engine::ScreenText>()->font_size, c.t35);
    EXPECT_EQ(obj("Text40")->get<engine::ScreenText>()->font_size, c.t40);
    EXPECT_EQ(obj("Text50")->get<engine::ScreenText>()->font_size, c.t50);
  }
}

TEST_F(ScreentestTest, GlowPulsesBetweenAQuarterAndOneAndStandsStillAtTimeScaleZero) {
  ASSERT_TRUE(load("Screentest"));
  float lo = 1, hi = 0;
  frames(1);
  for (int i = 0; i < 120; ++i) {
    frames(1);
    lo = std::min(lo, tex("Glow").colour.a);
    hi = std::max(hi, tex("Glow").colour.a);
  }
  // The swing turns at the first FadeTime at or below 1, which may lie one step (10 × 1/60) under it:
  // the lowest alpha is FadeTime / 2 / 2, between (1 - 1/6) / 4 and 1 / 4.
  EXPECT_LE(lo, 0.25f + 1e-6f);
  EXPECT_GE(lo, (1 - 10.0f / 60) / 4 - 1e-6f);
  EXPECT_EQ(hi, 1.0f);
  rt_->clock.set_time_scale(0);
  // One frame at scale zero passes before the reference is read, so a change made in that frame
  // does not count.
  frames(1);
  const float still = tex("Glow").colour.a;
  frames(60);
  EXPECT_EQ(tex("Glow").colour.a, still);
}

TEST_F(ScreentestTest, FingersTapBetweenTheirStartAndTheirReach) {
  ASSERT_TRUE(load("Screentest"));
  // The fingers swing 0.1 to the right and 0.2 up from wherever the HUD puts them.
  const float f1_start = obj("Finger1")->position().x, f_start = obj("Finger")->position().y;
  struct Range {
    float lo = 10, hi = -10;
  } fy, f1x;
  // The ranges start inverted, so the first frame sets both ends. They are kept between calls:
  // after the second call they cover all 590 frames.
  auto watch = [&](int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      fy.lo = std::min(fy.lo, obj("Finger")->position().y), fy.hi = std::max(fy.hi, obj("Finger")->position().y);
      f1x.lo = std::min(f1x.lo, obj("Finger1")->position().x), f1x.hi = std::max(f1x.hi, obj("Finger1")->position().x);
    }
  };
  watch(290);  // under 5 s: the vertical finger waits, unseen
  EXPECT_EQ(fy.hi, f_start);
  EXPECT_EQ(tex("Finger").colour.a, 0.0f);
  EXPECT_NEAR(tex("Finger1").colour.a, 0.4f, 1e-6) << "the sideways finger shows after 1 s";
  // With these, 590 frames make about 9.8 s, time for the vertical finger to start and reach its
  // top.
  watch(300);
  EXPECT_NEAR(tex("Finger").colour.a, 0.4f, 1e-6);
  EXPECT_NEAR(fy.lo, f_start, 1e-4);
  EXPECT_NEAR(fy.hi, f_start + 0.2f, 1e-4);
  EXPECT_NEAR(f1x.lo, f1_start, 1e-4);
  EXPECT_NEAR(f1x.hi, f1_start + 0.1f, 1e-4);

  // At time scale 0 they stand still.
  rt_->clock.set_time_scale(0);
  frames(1);
  const float y = obj("Finger")->position().y, x = obj("Finger1")->position().x;
  frames(120);
  EXPECT_EQ(obj("Finger")->position().y, y);
  EXPECT_EQ(obj("Finger1")->position().x, x);
}

TEST_F(ScreentestTest, AFingerNotNamedFingerTapsWithoutTheFade) {
  ASSERT_TRUE(load("Screentest"));
  engine::SceneObject* pointer = rt_->world.create("Pointer");
  pointer->set_position({0.5f, 0.3f, 0});
  // Alpha starts at zero so that a fade, if one ran, would show.
  pointer->add<engine::ScreenTexture>()->colour.a = 0;
  // Made through the registry, as a scene file would, so that its methods can be called by name.
  auto* finger = static_cast<tweenTexture*>(pointer->add_component(engine::classes().make("tweenTexture")));
  frames(1);
  finger->Fistlevel();
  seconds(4.9);
  EXPECT_FLOAT_EQ(pointer->position().y, 0.3f) << "the taps start after 5 s";
  float lo = 1, hi = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    lo = std::min(lo, pointer->position().y);
    hi = std::max(hi, pointer->position().y);
  }
  EXPECT_GE(lo, 0.3f - 1e-4f);
  EXPECT_GT(hi, 0.45f) << "it taps up towards 0.2 above its start";
  EXPECT_LE(hi, 0.5f + 1e-4f);
  EXPECT_EQ(pointer->get<engine::ScreenTexture>()->colour.a, 0.0f) << "no fade for a finger of another name";
}

TEST_F(ScreentestTest, ArrowsScrollWithTheGameClockAndStopAtZero) {
  ASSERT_TRUE(load("Screentest"));
  frames(30);
  auto& m = obj("Arrows")->get<engine::MeshRenderer>()->material(0);
  // One frame scrolls 0.5 / 60, about 0.008, so the tolerance lets offset and clock be two frames
  // apart.
  EXPECT_NEAR(m.texture_offset.x, static_cast<float>(rt_->clock.game_time()) * 0.5f, 0.02f);
  EXPECT_GT(m.texture_offset.x, 0.0f);
  rt_->clock.set_time_scale(0);
  // Read with no frame in between: the first frame at scale zero must already leave the offset
  // alone.
  const float still = m.texture_offset.x;
  frames(30);
  EXPECT_EQ(m.texture_offset.x, still);
}

}  // namespace
