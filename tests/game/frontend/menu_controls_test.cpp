// The menu's other ways in: a finger held and dragged on the level strip, and keys and a game
// controller moving a frame between the controls and pressing them as a finger would; and the
// showroom's train display used outside the menu scene.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/volume.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/levelsdrag.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/menukeys.hpp"
#include "game/showroom/mute1.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/trainenginechange.hpp"
#include "game/showroom/upgradepage.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class MenuControlsTest : public testing_support::SceneTest {
 protected:
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
  void enter(int unlocked) {
    engine::store().write_int("LevelsUnlocked", unlocked);
    ASSERT_TRUE(load("Menu"));
    seconds(3.5);
  }
  engine::Vec2 middle(const std::string& name) {
    const engine::Rect r = obj(name)->get<engine::ScreenTexture>()->screen_rect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void key(const char* name) {
    input_->feed_key(name, true);
    frames(1);
    input_->feed_key(name, false);
    frames(1);
  }
  void pad(const char* button) {
    input_->feed_pad_button(0, button, true);
    frames(1);
    input_->feed_pad_button(0, button, false);
    frames(1);
  }
  const std::string& focused() { return behaviour<Menukeys>("Menu").focused(); }
  bool frame_shown() { return obj("Menufocus")->active(); }
};

TEST_F(MenuControlsTest, DraggingOnTheStripFollowsOnlyARightwardPressAtAnyFrameRate) {
  for (float dt : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f}) {
    SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
    enter(10);
    input_->feed_pointer_down(middle("Play"));
    frames(1);
    input_->feed_pointer_up();
    seconds(2.5);
    auto& drag = behaviour<Levelsdrag>("LevelsDrag");
    const engine::Vec2 start = middle("Level2");
    input_->feed_pointer_down(start);
    rt_->frame(dt);
    EXPECT_TRUE(drag.ishold);
    EXPECT_EQ(drag.pos1, start);
    // Leftwards: nothing moves.
    input_->feed_pointer_move(start - engine::Vec2(300, 0));
    for (int i = 0; i < 20; ++i) rt_->frame(dt);
    EXPECT_FLOAT_EQ(obj("LevelsDrag")->position().x, 0);
    // 300 pixels to the right for a second: the strip creeps by 3e-6 of the screen a sixtieth of a
    // second, 1.8e-4 a second whatever the frame rate.
    input_->feed_pointer_move(start + engine::Vec2(300, 0));
    rt_->frame(dt);
    const float before = obj("LevelsDrag")->position().x;
    const int n = static_cast<int>(std::lround(1 / dt));
    for (int i = 0; i < n; ++i) rt_->frame(dt);
    EXPECT_NEAR(obj("LevelsDrag")->position().x - before, 1.8e-4f, 1e-5f);
    EXPECT_EQ(drag.pos2, start + engine::Vec2(300, 0));
    input_->feed_pointer_up();
    rt_->frame(dt);
    EXPECT_FALSE(drag.ishold);
    EXPECT_EQ(drag.pos1, engine::Vec2(0.0f));
    EXPECT_EQ(drag.pos2, engine::Vec2(0.0f));
  }
}

TEST_F(MenuControlsTest, KeysFrameAControlAndPressItAsAFingerWould) {
  enter(3);
  EXPECT_FALSE(frame_shown());
  // The first key shows the frame on the play button and presses nothing.
  key("down");
  EXPECT_EQ(focused(), "Play");
  EXPECT_TRUE(frame_shown());
  EXPECT_FALSE(Menu::inlevel);
  key("return");
  frames(1);
  EXPECT_TRUE(Menu::inlevel);
  seconds(2.6);
  // The frame goes to the first level, and the arrows walk the rows; locked levels are skipped.
  EXPECT_EQ(focused(), "Level1");
  key("right");
  EXPECT_EQ(focused(), "Level2");
  key("right");
  EXPECT_EQ(focused(), "Level3");
  key("down");
  EXPECT_NE(focused(), "Level4");
  EXPECT_NE(focused(), "Level5");
  key("left");
  key("left");
  key("up");
  EXPECT_TRUE(focused().rfind("Level", 0) == 0) << focused();
  // The frame surrounds the control it stands on.
  const engine::Rect around = obj("Menufocustop")->get<engine::ScreenTexture>()->screen_rect();
  const engine::Rect control = obj(focused())->get<engine::ScreenTexture>()->screen_rect();
  EXPECT_LT(around.x, control.x);
  EXPECT_GT(around.x + around.w, control.x + control.w);
  EXPECT_GT(around.y, control.y + control.h);
  // Escape presses the page's home button.
  key("escape");
  frames(1);
  EXPECT_FALSE(Menu::inlevel);
  // A press of the mouse takes the frame away.
  input_->feed_pointer_down({5, 360});
  frames(1);
  input_->feed_pointer_up();
  frames(1);
  EXPECT_FALSE(frame_shown());
}

TEST_F(MenuControlsTest, AGameControllerDrivesTheSamePages) {
  enter(2);
  input_->feed_pad_connected(0, true);
  pad("a");  // shows the frame
  pad("a");  // presses "Play"
  frames(1);
  ASSERT_TRUE(Menu::inlevel);
  seconds(2.6);
  pad("dpright");
  EXPECT_EQ(focused(), "Level2");
  pad("a");
  frames(1);
  EXPECT_EQ(Menu::Levelnumber, 2);
  EXPECT_TRUE(Menu::isupgrade);
  seconds(2.6);
  pad("b");
  frames(1);
  EXPECT_FALSE(Menu::isupgrade);
  EXPECT_TRUE(Menu::inlevel);
}

TEST_F(MenuControlsTest, OutsideTheMenuTheTrainDisplayOnlySwitchesModels) {
  ASSERT_TRUE(load("Blank"));
  engine::SceneObject* engines = rt_->world.create("Trainengines");
  for (int n = 1; n <= 5; ++n) rt_->world.create("Train" + std::to_string(n), engines);
  engine::SceneObject* select = rt_->world.create("Select");
  select->add<engine::ScreenTexture>()->set_texture("Lock");
  auto* display = engines->add<Trainenginechange>();
  frames(1);
  Menu::Trainnumber = 4;
  display->changeengine();
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(obj("Train" + std::to_string(n))->active(), n == 4) << n;
  EXPECT_EQ(select->get<engine::ScreenTexture>()->texture(), "Lock");
  // A number outside the five shows no model.
  Menu::Trainnumber = 6;
  display->changeengine();
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(obj("Train" + std::to_string(n))->active()) << n;
}

TEST_F(MenuControlsTest, TheMuteButtonTogglesTheVolumeAndStoresNothing) {
  enter(1);
  ASSERT_EQ(engine::store().read_text("Sound"), "On");
  engine::SceneObject* button = rt_->world.create("Mutebutton");
  button->set_position({0.4f, 0.4f, 9});
  auto* t = button->add<engine::ScreenTexture>();
  t->set_texture("Menu/Soundon");
  t->inset = engine::Rect{0, 0, 100, 100};
  auto* mute = button->add<mute1>();
  mute->Mute.path = "Menu/Soundoff";
  mute->Unmute.path = "Menu/Soundon";
  frames(1);
  for (auto [volume, texture] : {std::pair{0.0f, "Menu/Soundoff"}, std::pair{1.0f, "Menu/Soundon"}}) {
    input_->feed_pointer_down(middle("Mutebutton"));
    frames(1);
    input_->feed_pointer_up();
    frames(1);
    EXPECT_FLOAT_EQ(engine::master_volume(), volume);
    EXPECT_EQ(t->texture(), texture);
    EXPECT_EQ(engine::store().read_text("Sound"), "On");
  }
  // Muted, the next start of a stored switch puts the stored setting back.
  engine::set_master_volume(0);
  ASSERT_TRUE(load("Menu"));
  frames(1);
  EXPECT_FLOAT_EQ(engine::master_volume(), 1);
}

}  // namespace
