// The named axes and the button "Jump": keys ramp an axis per second of game time whatever the
// frame rate (and snap through 0 when turned the other way), the left stick passes through beyond
// its dead zone, "Jump" comes from space and a controller's A button, and an unknown name is
// warned of once and reads nothing.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/screen/input.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class AxisTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
  }
  // Frames of 1/fps seconds until `seconds` more have passed.
  void run(int fps, double seconds) {
    const int n = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < n; ++i) rt_->frame(1.0f / static_cast<float>(fps));
  }
};

TEST_F(AxisTest, KeysRampPerSecondOfGameTimeTheSameAtAnyFrameRate) {
  // Times are whole frames at both rates (multiples of 1/6 s); the rate is 3 per second.
  struct Step {
    const char* what;
    const char* press;    // fed before the stretch, "" for none
    const char* release;  // likewise
    double seconds;
    float horizontal;
  } steps[] = {
      {"right held for 1/6 s", "right", "", 1.0 / 6, 0.5f},
      {"and 1/6 s more: at the end", "", "", 1.0 / 6, 1.0f},
      {"held on: stays at the end", "", "", 1.0 / 3, 1.0f},
      {"let go for 1/6 s: half way back", "", "right", 1.0 / 6, 0.5f},
      {"a turned the other way: from 0, not from 0.5", "a", "", 1.0 / 6, -0.5f},
      {"d too: both held cancel out, back towards 0", "d", "", 1.0 / 6, 0.0f},
  };
  for (int fps : {30, 144}) {
    SCOPED_TRACE(fps);
    for (const Step& s : steps) {
      if (*s.press) input_->feed_key(s.press, true);
      if (*s.release) input_->feed_key(s.release, false);
      run(fps, s.seconds);
      EXPECT_NEAR(input_->axis("Horizontal"), s.horizontal, 1e-4f) << s.what;
      EXPECT_EQ(input_->axis("Vertical"), 0.0f) << s.what;
    }
    for (const char* k : {"a", "d"}) input_->feed_key(k, false);
    run(fps, 1);
    ASSERT_EQ(input_->axis("Horizontal"), 0.0f);
  }
}

TEST_F(AxisTest, KeysRampInGameTimeSoATimeScaleSlowsOrHoldsThem) {
  input_->feed_key("s", true);
  rt_->clock.set_time_scale(0.5f);
  run(60, 1.0 / 3);  // a sixth of a second of game time
  EXPECT_NEAR(input_->axis("Vertical"), -0.5f, 1e-4f);
  rt_->clock.set_time_scale(0);
  run(60, 1);
  EXPECT_NEAR(input_->axis("Vertical"), -0.5f, 1e-4f) << "time stands still, and so does the axis";
}

TEST_F(AxisTest, TheLeftStickPassesThroughBeyondItsDeadZone) {
  const float dz = Input::kStickDeadZone;
  struct Case {
    float stick, axis;
  } cases[] = {
      {0, 0}, {0.05f, 0}, {dz, 0}, {-dz, 0}, {0.5f, (0.5f - dz) / (1 - dz)}, {-0.6f, -(0.6f - dz) / (1 - dz)},
      {1, 1}, {-1, -1},
  };
  input_->feed_pad_connected(0, true);
  for (const Case& c : cases) {
    input_->feed_pad_axis(0, "leftx", c.stick);
    input_->feed_pad_axis(0, "lefty", -c.stick);
    frames(1);
    EXPECT_NEAR(input_->axis("Horizontal"), c.axis, 1e-5f) << "stick " << c.stick;
    EXPECT_NEAR(input_->axis("Vertical"), -c.axis, 1e-5f) << "stick " << c.stick;
  }
  // A key held as well adds to the stick, within -1 .. 1.
  input_->feed_pad_axis(0, "leftx", 0.8f);
  input_->feed_key("right", true);
  run(60, 1);
  EXPECT_EQ(input_->axis("Horizontal"), 1.0f);
}

TEST_F(AxisTest, JumpComesFromSpaceAndTheControllersAButton) {
  struct Source {
    const char* what;
    std::function<void(bool)> press;
  } sources[] = {
      {"space", [this](bool down) { input_->feed_key("space", down); }},
      {"pad A", [this](bool down) { input_->feed_pad_button(3, "a", down); }},
  };
  for (const Source& s : sources) {
    SCOPED_TRACE(s.what);
    EXPECT_FALSE(input_->button_held("Jump"));
    s.press(true);
    frames(1);
    EXPECT_TRUE(input_->button_held("Jump"));
    EXPECT_TRUE(input_->button_went_down("Jump"));
    frames(1);
    EXPECT_TRUE(input_->button_held("Jump"));
    EXPECT_FALSE(input_->button_went_down("Jump")) << "only in the frame it went down";
    s.press(false);
    frames(1);
    EXPECT_FALSE(input_->button_held("Jump"));
  }
  input_->feed_pad_button(3, "b", true);
  input_->feed_key("return", true);
  frames(1);
  EXPECT_FALSE(input_->button_held("Jump")) << "other buttons and keys are no jump";
}

TEST_F(AxisTest, AnUnknownNameIsWarnedOfOnceAndReadsNothing) {
  reset_warn_once();
  input_->feed_key("space", true);
  input_->feed_key("right", true);
  run(60, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(input_->axis("Sideways"), 0.0f);
  EXPECT_EQ(input_->axis("Sideways"), 0.0f);
  EXPECT_FALSE(input_->button_held("Fire"));
  EXPECT_FALSE(input_->button_went_down("Fire"));
  EXPECT_EQ(input_->axis("horizontal"), 0.0f) << "names are exact";
  const std::string err = testing::internal::GetCapturedStderr();
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("no axis named \"Sideways\""), 1u) << err;
  EXPECT_EQ(count("no button named \"Fire\""), 1u) << err;
  EXPECT_EQ(count("no axis named \"horizontal\""), 1u) << err;
}

}  // namespace
