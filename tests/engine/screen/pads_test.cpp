// Game controllers in the input model: fed as plain events (what the window makes of SDL's), they
// give named axes and buttons for the frame, merged over every controller plugged in; a
// controller that goes lets go of everything; the left stick joins the keys' axes. And the way
// from viewport units back to pixels, the inverse of the way in.
#include <gtest/gtest.h>

#include "engine/screen/input.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class PadTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
  }
};

TEST_F(PadTest, ButtonsAndAxesComeFromEveryControllerPluggedIn) {
  input_->feed_pad_connected(4, true);
  input_->feed_pad_connected(9, true);
  input_->feed_pad_axis(4, "lefty", 0.3f);
  input_->feed_pad_axis(9, "lefty", -0.6f);
  input_->feed_pad_axis(9, "righttrigger", 2.0f);  // beyond the range: held to it
  input_->feed_pad_button(4, "a", true);
  frames(1);
  EXPECT_EQ(input_->pad_count(), 2);
  EXPECT_EQ(input_->pad_axis("lefty"), -0.6f) << "the strongest push of all controllers";
  EXPECT_EQ(input_->pad_axis("righttrigger"), 1.0f);
  EXPECT_EQ(input_->pad_axis("rightx"), 0.0f) << "an axis nobody moved";
  EXPECT_TRUE(input_->pad_button_held("a"));
  EXPECT_TRUE(input_->pad_button_went_down("a"));
  // Another controller's press of the same button is a press of its own.
  input_->feed_pad_button(9, "a", true);
  frames(1);
  EXPECT_TRUE(input_->pad_button_went_down("a"));
  frames(1);
  EXPECT_FALSE(input_->pad_button_went_down("a"));
  input_->feed_pad_button(4, "a", false);
  frames(1);
  EXPECT_TRUE(input_->pad_button_held("a")) << "still held on controller 9";
}

TEST_F(PadTest, AControllerThatGoesLetsGoOfAllItHeld) {
  input_->feed_pad_connected(2, true);
  input_->feed_pad_axis(2, "leftx", -1);
  input_->feed_pad_button(2, "start", true);
  frames(1);
  EXPECT_EQ(input_->axis("Horizontal"), -1.0f) << "the left stick joins the keys' axis";
  input_->feed_pad_connected(2, false);
  frames(1);
  EXPECT_EQ(input_->pad_count(), 0);
  EXPECT_FALSE(input_->pad_button_held("start"));
  EXPECT_EQ(input_->pad_axis("leftx"), 0.0f);
  EXPECT_EQ(input_->axis("Horizontal"), 0.0f);
  // Plugged in again it starts from rest; events of a controller whose arrival was not seen
  // still count.
  input_->feed_pad_button(5, "b", true);
  frames(1);
  EXPECT_EQ(input_->pad_count(), 1);
  EXPECT_TRUE(input_->pad_button_went_down("b"));
}

TEST_F(PadTest, KeysAndStickAddUpWithinTheAxisRange) {
  input_->feed_pad_connected(1, true);
  input_->feed_pad_axis(1, "lefty", 0.5f);
  input_->feed_key("w", true);
  frames(30);
  EXPECT_EQ(input_->axis("Vertical"), 1.0f);
  input_->feed_key("w", false);
  input_->feed_key("s", true);
  frames(30);
  EXPECT_NEAR(input_->axis("Vertical"), -1 + (0.5f - Input::kStickDeadZone) / (1 - Input::kStickDeadZone), 1e-5f);
}

TEST_F(PadTest, ViewportUnitsGoBackToThePixelsTheyCameFrom) {
  rt_->set_screen_size(1000, 500);
  input_->set_camera_viewport(Rect{0.5f, 0.1f, 0.5f, 0.8f});
  for (Vec2 pixel : {Vec2(750, 100), Vec2(500, 50), Vec2(999, 449)}) {
    const Vec2 back = input_->to_pixels(input_->to_viewport(pixel));
    EXPECT_NEAR(back.x, pixel.x, 1e-3f);
    EXPECT_NEAR(back.y, pixel.y, 1e-3f);
  }
  EXPECT_EQ(input_->to_pixels(Vec2(0, 0)), Vec2(500, 50));
}

}  // namespace
