// A key tapped faster than a frame: pressed and let go between two frames it still went down in
// the next frame (once, and is not held), at any frame rate; pressed, let go and pressed again it
// went down and is held; a key held that is let go and pressed again within a frame is a new
// press. The same for a controller's button, and for a recorded tape played back.
#include <string>

#include <gtest/gtest.h>

#include "engine/screen/input.hpp"
#include "engine/screen/input_tape.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class KeyTapTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
  }
};

TEST_F(KeyTapTest, APressAndReleaseBetweenTwoFramesIsAPress) {
  struct Case {
    const char* what;
    std::vector<bool> fed;  // downs (true) and ups (false) of "escape" before one frame
    bool went_down, held;
  };
  const Case cases[] = {
      {"down and up", {true, false}, true, false},
      {"down, up, down", {true, false, true}, true, true},
      {"down alone", {true}, true, true},
  };
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at frames of " + std::to_string(dt) + " s");
      input_->feed_key("escape", false);
      rt_->frame(dt);
      for (bool down : c.fed) input_->feed_key("escape", down);
      rt_->frame(dt);
      EXPECT_EQ(input_->key_went_down("escape"), c.went_down);
      EXPECT_EQ(input_->key_held("escape"), c.held);
      EXPECT_TRUE(input_->any_key_went_down());
      rt_->frame(dt);
      EXPECT_FALSE(input_->key_went_down("escape")) << "one press, one frame";
    }
  }
}

TEST_F(KeyTapTest, AHeldKeyLetGoAndPressedAgainWithinAFrameIsANewPress) {
  input_->feed_key("escape", true);
  frames(2);
  ASSERT_FALSE(input_->key_went_down("escape"));
  input_->feed_key("escape", false);
  input_->feed_key("escape", true);
  frames(1);
  EXPECT_TRUE(input_->key_went_down("escape"));
  EXPECT_TRUE(input_->key_held("escape"));
}

TEST_F(KeyTapTest, AControllerButtonTappedWithinAFrameIsAPress) {
  input_->feed_pad_connected(3, true);
  frames(1);
  input_->feed_pad_button(3, "start", true);
  input_->feed_pad_button(3, "start", false);
  frames(1);
  EXPECT_TRUE(input_->pad_button_went_down("start"));
  EXPECT_FALSE(input_->pad_button_held("start"));
  frames(1);
  EXPECT_FALSE(input_->pad_button_went_down("start"));
}

TEST_F(KeyTapTest, ATapRecordedWithinAFrameIsAPressWhenPlayedBack) {
  engine::InputTape tape;
  input_->record_into(&tape);
  frames(1);
  input_->feed_key("escape", true);
  input_->feed_key("escape", false);
  frames(2);
  input_->record_into(nullptr);
  input_->play(&tape);
  bool pressed = false;
  for (std::size_t i = 0; i < tape.size(); ++i) {
    frames(1);
    pressed = pressed || input_->key_went_down("escape");
    EXPECT_FALSE(input_->key_held("escape"));
  }
  EXPECT_TRUE(pressed);
}

}  // namespace
