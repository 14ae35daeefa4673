// The menu scene as a player meets it: a fresh entry slides the main page in and keeps every other
// page out of the screen; presses go through the dispatch table to the level select page, the
// showroom and the settings page; locked levels, trains and too little cash do nothing; a return
// from a completed level opens the showroom on the next level; "Select" hands the level to the
// loading screen. Everything is pressed where a finger would press it, on the real scene.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/volume.hpp"
#include "engine/core/object_alpha.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/loading.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/upgradepage.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class MenuTest : public testing_support::SceneTest {
 protected:
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
  void stored(int unlocked, int cash) {
    engine::store().write_int("LevelsUnlocked", unlocked);
    engine::store().write_int("coinscollected", cash);
  }
  // Loads the menu and waits for the main page's entry slides to end.
  void enter() {
    ASSERT_TRUE(load("Menu"));
    seconds(3.5);
  }
  engine::ScreenTexture& texture(const std::string& name) { return *obj(name)->get<engine::ScreenTexture>(); }
  std::string text(const std::string& name) { return obj(name)->get<engine::ScreenText>()->text; }
  float alpha(const std::string& name) { return engine::object_alpha(*obj(name)).value_or(-1); }
  // A press and release on the middle of the element, as a finger makes it.
  void tap(const std::string& name) {
    const engine::Rect r = texture(name).screen_rect();
    input_->feed_pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    frames(1);
    input_->feed_pointer_up();
    frames(1);
  }
  bool on_screen(const std::string& name) {
    const engine::Rect r = texture(name).screen_rect();
    return r.x < 1280 && r.x + r.w > 0 && r.y < 720 && r.y + r.h > 0;
  }
  // Main page to showroom through the level select page, on level `n`.
  void to_showroom(int n) {
    tap("Play");
    seconds(2.5);
    tap("Level" + std::to_string(n));
    seconds(2.5);
  }
  std::vector<std::string> page_elements() {
    std::vector<std::string> out;
    for (const char* group : {"Levelgroup", "Upgradegroup", "Settingsgroup", "LevelsDrag"})
      for (const engine::SceneObject* child : obj(group)->children()) out.push_back(child->name);
    return out;
  }
};

TEST_F(MenuTest, AFreshEntryShowsTheMainPageAndKeepsEveryOtherPageOutOfTheScreen) {
  Menu::Trainnumber = 3;  // the train of the last run
  ASSERT_TRUE(load("Menu"));
  frames(1);
  EXPECT_EQ(Menu::Trainnumber, 1);
  // Before the slides: nothing of any page may be hit, the main page's included.
  for (const std::string& name : page_elements()) EXPECT_FALSE(on_screen(name)) << name << " at entry";
  EXPECT_FALSE(on_screen("Play"));
  seconds(3.5);
  EXPECT_NEAR(obj("Play")->position().y, 0.065f, 1e-5f);
  EXPECT_FLOAT_EQ(obj("Footerup")->position().y, 0.88f);
  EXPECT_FLOAT_EQ(obj("Cash")->position().y, 0.99f);
  EXPECT_EQ(text("Cash"), "0");
  EXPECT_EQ(obj("Cash")->get<engine::ScreenText>()->font_size, 1280 / 35);
  EXPECT_FALSE(Menu::isupgrade);
  EXPECT_FALSE(Menu::inlevel);
  for (const std::string& name : page_elements()) EXPECT_FALSE(on_screen(name)) << name << " on the main page";
  // The entry fade: the buttons of the other pages unseen, the share badge at half alpha.
  for (int n = 1; n <= 10; ++n) EXPECT_FLOAT_EQ(alpha("Level" + std::to_string(n)), 0) << n;
  for (const char* name : {"Levelbg", "Select", "Status", "Next", "Previous", "Trainname"})
    EXPECT_FLOAT_EQ(alpha(name), 0) << name;
  EXPECT_FLOAT_EQ(alpha("Facebook"), 0.5f);
  // The background covers the screen and the textures are fitted to the screen width.
  EXPECT_EQ(texture("Menubg").screen_rect(), (engine::Rect{0, 0, 1280, 720}));
  EXPECT_FLOAT_EQ(texture("Play").inset.w, 360);
  // Train 1's model alone, shown as owned.
  EXPECT_TRUE(obj("Train1")->active());
  EXPECT_FALSE(obj("Train3")->active());
  EXPECT_EQ(texture("Select").texture(), "Unlock");
  EXPECT_EQ(texture("Status").texture(), "Available");
  EXPECT_FALSE(texture("Upgradebuy").has_texture());
}

TEST_F(MenuTest, TexturesScaleWithTheScreenWidthOnly) {
  for (auto [w, h, play_w, play_h] : {std::tuple{1920, 1080, 540.0f, 195.0f}, std::tuple{640, 480, 180.0f, 65.0f}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    rt_->set_screen_size(w, h);
    ASSERT_TRUE(load("Menu"));
    frames(1);
    EXPECT_FLOAT_EQ(texture("Play").inset.w, play_w);
    EXPECT_FLOAT_EQ(texture("Play").inset.h, play_h);
    EXPECT_FLOAT_EQ(texture("Level7").inset.w, 160.0f * w / 1280);
    EXPECT_EQ(obj("Cash")->get<engine::ScreenText>()->font_size, w / 35);
  }
}

TEST_F(MenuTest, TheLevelButtonsShowWhichLevelsAreUnlocked) {
  for (int unlocked : {1, 3, 10, 99, 0}) {
    SCOPED_TRACE("levels unlocked " + std::to_string(unlocked));
    stored(unlocked, 0);
    enter();
    tap("Play");
    seconds(2.6);
    EXPECT_TRUE(Menu::inlevel);
    for (int n = 1; n <= 10; ++n) {
      const std::string name = "Level" + std::to_string(n);
      EXPECT_FLOAT_EQ(alpha(name), n <= unlocked ? 0.5f : 0.2f) << name;
      // Five to a page: three in the upper row, two in the lower.
      EXPECT_FLOAT_EQ(obj(name)->position().y, (n - 1) % 5 < 3 ? 0.65f : 0.35f) << name;
    }
    EXPECT_FLOAT_EQ(alpha("Levelprevious"), 0.2f);
    EXPECT_FLOAT_EQ(alpha("Menubg"), 0);
    // The main page has gone; the level page's own buttons are in.
    EXPECT_FALSE(on_screen("Play"));
    for (const char* name : {"Levelhome", "Levelplay", "Levelnext", "Levelprevious"})
      EXPECT_TRUE(on_screen(name)) << name;
  }
}

TEST_F(MenuTest, OnlyAnUnlockedLevelOpensTheShowroom) {
  stored(3, 0);
  enter();
  tap("Play");
  seconds(2.5);
  tap("Level4");
  EXPECT_EQ(Menu::Levelnumber, 0);
  EXPECT_TRUE(Menu::inlevel);
  EXPECT_FALSE(Menu::isupgrade);
  tap("Level3");
  EXPECT_EQ(Menu::Levelnumber, 3);
  EXPECT_FALSE(Menu::inlevel);
  EXPECT_TRUE(Menu::isupgrade);
  seconds(2.5);
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(on_screen("Level" + std::to_string(n))) << n;
  for (const char* name : {"Select", "Next", "Previous", "Upgradehome", "Upgradedetails"})
    EXPECT_TRUE(on_screen(name)) << name;
  // Home goes back to the level select page with the level kept.
  tap("Upgradehome");
  seconds(2.5);
  EXPECT_TRUE(Menu::inlevel);
  EXPECT_FALSE(Menu::isupgrade);
  EXPECT_EQ(Menu::Levelnumber, 3);
  EXPECT_FALSE(on_screen("Select"));
  // The level page's play button came back in with the page.
  EXPECT_TRUE(on_screen("Levelplay"));
  tap("Levelhome");
  seconds(3);
  EXPECT_FALSE(Menu::inlevel);
  EXPECT_NEAR(obj("Play")->position().y, 0.065f, 1e-5f);
  EXPECT_FALSE(on_screen("Levelplay"));
}

TEST_F(MenuTest, ATrainIsBoughtOnlyWithMoreCashThanItsPrice) {
  struct Case {
    int train, cash;
    bool bought;
    int left;
  };
  for (const Case& c : {Case{2, 25000, false, 25000}, Case{2, 25001, true, 1}, Case{3, 50000, false, 50000},
                        Case{3, 60000, true, 10000}, Case{5, 100001, true, 1}, Case{4, -5, false, -5}}) {
    SCOPED_TRACE("train " + std::to_string(c.train) + " with " + std::to_string(c.cash));
    stored(1, c.cash);
    enter();
    to_showroom(1);
    for (int i = 1; i < c.train; ++i) tap("Next");
    ASSERT_EQ(Menu::Trainnumber, c.train);
    EXPECT_EQ(texture("Select").texture(), "Lock");
    EXPECT_EQ(texture("Upgradebuy").texture(), "Buynow" + std::to_string(c.train - 1));
    EXPECT_EQ(texture("Status").texture(), "");
    tap("Upgradebuy");
    const std::string key = "Train" + std::to_string(c.train);
    EXPECT_EQ(engine::store().read_int("coinscollected"), c.left);
    EXPECT_EQ(text("Cash"), std::to_string(c.left));
    EXPECT_EQ(engine::store().read_text(key), c.bought ? "true" : "false");
    EXPECT_EQ(texture("Select").texture(), c.bought ? "Unlock" : "Lock");
    EXPECT_EQ(texture("Status").texture(), c.bought ? "Available" : "");
    EXPECT_EQ(texture("Upgradebuy").has_texture(), !c.bought);
    // A train owned is not for sale: a second press takes nothing.
    tap("Upgradebuy");
    EXPECT_EQ(engine::store().read_int("coinscollected"), c.left);
  }
}

TEST_F(MenuTest, NextAndPreviousStepThroughTheFiveTrainsAndNoFurther) {
  stored(1, 0);
  enter();
  to_showroom(1);
  auto only_model = [&](int n) {
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(obj("Train" + std::to_string(k))->active(), k == n) << "model " << k;
    EXPECT_TRUE(obj("Bogie" + std::to_string(n))->active());
    EXPECT_EQ(texture("Upgradedetails").texture(), "Traindetails/Train" + std::to_string(n));
    EXPECT_EQ(texture("Trainname").texture(), "Trainnames/Train" + std::to_string(n));
  };
  for (int i = 0; i < 5; ++i) tap("Next");
  EXPECT_EQ(Menu::Trainnumber, 5);
  only_model(5);
  for (int i = 0; i < 6; ++i) tap("Previous");
  EXPECT_EQ(Menu::Trainnumber, 1);
  only_model(1);
  // A locked train cannot be driven.
  tap("Next");
  tap("Select");
  EXPECT_EQ(rt_->scene_name(), "Menu");
}

TEST_F(MenuTest, ReturningFromACompletedLevelOpensTheShowroomOnTheNextLevel) {
  stored(3, 0);
  Menu::islevelcomplete = true;
  Leveltarget::currentlevel = 2;
  ASSERT_TRUE(load("Menu"));
  frames(1);
  EXPECT_EQ(Menu::Levelnumber, 3);
  EXPECT_FALSE(Menu::islevelcomplete);
  EXPECT_TRUE(Menu::isupgrade);
  seconds(2.5);
  EXPECT_FALSE(on_screen("Play"));
  EXPECT_TRUE(on_screen("Select"));
  EXPECT_FLOAT_EQ(alpha("Select"), 1);
  tap("Select");
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Loading");
  EXPECT_EQ(*loading::levelname, "LEVEL3");
}

// The game's content without one of its levels: a copy of the real content (the game refuses
// links that lead out of its folder), but for Level8.
class MenuWithoutLevel8Test : public MenuTest {
 protected:
  MenuWithoutLevel8Test() {
    namespace fs = std::filesystem;
    fs::copy(STOPLINE_CONTENT_DIR, content_.path(), fs::copy_options::recursive);
    fs::remove(content_.path() / "scenes" / "Level8.json");
    content_root_ = content_.path();
  }
  testing_support::TempDir content_;
};

TEST_F(MenuWithoutLevel8Test, ALevelThatIsNotInstalledLeadsBackToTheMainPage) {
  stored(8, 0);
  Menu::islevelcomplete = true;
  Leveltarget::currentlevel = 7;
  ASSERT_TRUE(load("Menu"));
  seconds(2.5);
  tap("Select");
  EXPECT_EQ(*loading::levelname, "LEVEL8");
  frames(2);
  EXPECT_EQ(rt_->scene_name(), "Menu");
  seconds(3.5);
  EXPECT_NEAR(obj("Play")->position().y, 0.065f, 1e-5f);
}

TEST_F(MenuTest, TheLastLevelsNextButtonOpensTheMainPage) {
  engine::store().write_text("isLevelCompleted", "true");
  engine::store().write_text("isLevelFailed", "false");
  auto finished = std::make_shared<Leveltarget>();
  finished->Levelscore = 100, finished->Timeseconds = 100, finished->Finishedtime = 50;
  Leveltarget::mee = finished;
  Leveltarget::currentlevel = 10;
  ASSERT_TRUE(load("Levelcomplete"));
  seconds(1);
  tap("Next");
  frames(1);
  ASSERT_EQ(rt_->scene_name(), "Menu");
  seconds(3.5);
  EXPECT_FALSE(Menu::isupgrade);
  EXPECT_NEAR(obj("Play")->position().y, 0.065f, 1e-5f);
  EXPECT_FALSE(on_screen("Select"));
}

TEST_F(MenuTest, SelectWithoutAChosenLevelStartsTheHighestUnlockedOne) {
  stored(3, 0);
  enter();
  tap("Play");
  seconds(2.5);
  tap("Levelplay");
  EXPECT_TRUE(Menu::isupgrade);
  EXPECT_EQ(Menu::Levelnumber, 0);
  seconds(2.5);
  tap("Select");
  EXPECT_EQ(*loading::levelname, "LEVEL3");
  EXPECT_EQ(Menu::Levelnumber, 3);

  struct Case {
    int chosen, unlocked, levels, started;
  };
  for (const Case& c :
       {Case{0, 3, 10, 3}, Case{0, 0, 10, 1}, Case{0, 99, 10, 10}, Case{5, 3, 10, 5}, Case{11, 4, 10, 4},
        Case{-2, 2, 10, 2}, Case{11, 4, 11, 11}, Case{0, 99, 11, 11}, Case{0, 3, 0, 1}})
    EXPECT_EQ(level_to_start(c.chosen, c.unlocked, c.levels), c.started)
        << c.chosen << " of " << c.unlocked << " unlocked, " << c.levels << " levels";
}

TEST_F(MenuTest, APressInsideTwoElementsRunsBothRows) {
  enter();
  // The settings page's home button put over the play button: the press closes the settings
  // page and opens the main page (Menuup, later) and opens the level page (Menudown, sooner).
  obj("Sethome")->set_position(obj("Play")->position());
  texture("Sethome").inset = texture("Play").inset;
  tap("Play");
  EXPECT_TRUE(Menu::inlevel);
  seconds(1);
  EXPECT_LT(obj("Play")->position().y, 0);
  seconds(2);
  EXPECT_NEAR(obj("Play")->position().y, 0.065f, 1e-5f);
}

TEST_F(MenuTest, ThePageTurnButtonsMoveTheStripBetweenItsHalves) {
  stored(10, 0);
  enter();
  tap("Play");
  seconds(2.5);
  const float level1_x = obj("Level1")->position().x;
  tap("Levelnext");
  seconds(1.5);
  EXPECT_FLOAT_EQ(obj("LevelsDrag")->position().x, -1);
  EXPECT_FLOAT_EQ(obj("Level6")->position().x, level1_x);
  EXPECT_FLOAT_EQ(alpha("Levelnext"), 0.2f);
  EXPECT_FLOAT_EQ(alpha("Levelprevious"), 0.5f);
  EXPECT_FALSE(on_screen("Level1"));
  tap("Level7");
  EXPECT_EQ(Menu::Levelnumber, 7);
  tap("Upgradehome");
  seconds(2.5);
  // Back on the second page, the way back stays bright (the keys skip a dimmed control).
  EXPECT_FLOAT_EQ(obj("LevelsDrag")->position().x, -1);
  EXPECT_FLOAT_EQ(alpha("Levelprevious"), 0.5f);
  EXPECT_FLOAT_EQ(alpha("Levelnext"), 0.2f);
  tap("Levelprevious");
  seconds(1.5);
  EXPECT_FLOAT_EQ(obj("LevelsDrag")->position().x, 0);
  EXPECT_FLOAT_EQ(alpha("Levelprevious"), 0.2f);
}

TEST_F(MenuTest, TheSettingsPageSwitchesTheStoredSound) {
  enter();
  // The first start of the switch writes its default.
  EXPECT_EQ(engine::store().read_text("Sound"), "On");
  EXPECT_EQ(engine::store().read_int("OneTimeSoundCheck"), 1);
  EXPECT_FLOAT_EQ(engine::master_volume(), 1);
  tap("Menusettings");
  seconds(3.5);
  EXPECT_FALSE(on_screen("Play"));
  for (const char* name : {"Sound", "Sethome", "Setmoregames", "Kavro", "Facebook", "promo", "Settingstitle"})
    EXPECT_TRUE(on_screen(name)) << name;
  EXPECT_EQ(texture("Sound").texture(), "Menu/Soundon");
  tap("Sound");
  EXPECT_EQ(engine::store().read_text("Sound"), "Off");
  EXPECT_FLOAT_EQ(engine::master_volume(), 0);
  EXPECT_EQ(texture("Sound").texture(), "Menu/Soundoff");
  tap("Sound");
  EXPECT_EQ(engine::store().read_text("Sound"), "On");
  EXPECT_FLOAT_EQ(engine::master_volume(), 1);
  tap("Sethome");
  seconds(3.5);
  EXPECT_NEAR(obj("Play")->position().y, 0.065f, 1e-5f);
  EXPECT_FALSE(on_screen("Sound"));
}

TEST_F(MenuTest, AStoredSettingOtherThanOnMutesTheMenuBeforeAnyPress) {
  for (const char* setting : {"Off", "maybe"}) {
    SCOPED_TRACE(setting);
    engine::set_master_volume(1);
    engine::store().write_text("Sound", setting);
    engine::store().write_int("OneTimeSoundCheck", 1);
    ASSERT_TRUE(load("Menu"));
    frames(1);
    EXPECT_FLOAT_EQ(engine::master_volume(), 0);
    EXPECT_EQ(texture("Sound").texture(), "Menu/Soundoff");
    EXPECT_EQ(engine::store().read_text("Sound"), setting);
    seconds(3.5);
    tap("Menusettings");
    seconds(3.5);
    tap("Sound");
    EXPECT_EQ(engine::store().read_text("Sound"), "On");
    EXPECT_FLOAT_EQ(engine::master_volume(), 1);
  }
}

}  // namespace
