// The menu's data (content/menu.json, written by tools/make_menu.py): the real file offers the ten
// levels and every table the page controllers run; a damaged one is refused with the JSON place of
// its first fault, and a game whose file is damaged warns once and offers no level rather than
// guessing.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "game/frontend/menu_data.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

// Tests the menu's data from two sides. One side goes through level_count, menu_data and
// menu_tweens, which work on the content folder the scene fixture points at; the other hands
// parsed JSON straight to read_menu_data and looks at the returned optional and the error string.
// The damaged fixture joins the two: it writes a faulty file into a folder of its own, then asks
// the same accessors what is left of the menu.
class MenuDataTest : public testing_support::SceneTest {};

TEST_F(MenuDataTest, TheContentOffersTheTenLevelsAndEveryPageTable) {
  // Fatal on a mismatch, because front() and back() below are undefined on an empty list.
  ASSERT_EQ(level_count(), 10);
  EXPECT_EQ(menu_data().levels.front(), "Level1");
  EXPECT_EQ(menu_data().levels.back(), "Level10");
  for (const char* name :
       {"Menu.entry", "Menu.up", "Menu.down", "Menu.fadein", "Levels.up", "Levels.down", "Levels.page1", "Levels.page2",
        "Levels.shown1", "Levels.shown2", "Upgradepage.up", "Upgradepage.down", "Settings.up", "Settings.down"})
    EXPECT_FALSE(menu_tweens(name).empty()) << name;
  // Two pages of five: no third.
  EXPECT_TRUE(menu_data().tweens.find("Levels.page3") == menu_data().tweens.end());
  // A row as written: the strip turned to the second page.
  const PageTween& turn = menu_tweens("Levels.page2").front();
  EXPECT_EQ(turn.element, "LevelsDrag");
  EXPECT_EQ(turn.what, PageMove::X);
  EXPECT_FLOAT_EQ(turn.target, -1);
  EXPECT_FLOAT_EQ(turn.time, 0.5f);
  // With the time above, the turn ends 0.3 + 0.5 = 0.8 seconds after it is started.
  EXPECT_FLOAT_EQ(turn.delay, 0.3f);
  EXPECT_EQ(turn.ease, engine::Ease::ElasticOut);
}

TEST(MenuDataRead, AFaultIsNamedByItsPlace) {
  struct Case {
    const char* what;
    const char* text;
    const char* error;
  };
  // Places count from zero, as in "/tweens/T/1/4": table T, second row, fifth cell, the delay. The
  // first row of that case has a delay of 0 and passes, so zero is still allowed. The 1e300 is a
  // valid JSON number and fits a double, but lies beyond the largest float, about 3.4e38.
  const Case cases[] = {
      {"not an object", "[]", "/: expected an object"},
      {"an unknown key", R"({"levels": [], "tweens": {}, "pages": 3})", "/pages: unknown key"},
      {"no levels", R"({"tweens": {}})", "/levels: expected the list of levels"},
      {"a level out of place", R"({"levels": ["Level1", "Level3"], "tweens": {}})", "/levels/1: expected \"Level2\""},
      {"a level that is no text", R"({"levels": [1], "tweens": {}})", "/levels/0: expected \"Level1\""},
      {"no tables", R"({"levels": []})", "/tweens: expected the tables by name"},
      {"a table that is no list", R"({"levels": [], "tweens": {"Menu.up": 3}})", "/tweens/Menu.up: expected a list"},
      {"a short row", R"({"levels": [], "tweens": {"Menu.up": [["Play", "y", 1, 2]]}})",
       "/tweens/Menu.up/0: expected ["},
      {"a row without its element", R"({"levels": [], "tweens": {"T": [["", "y", 1, 2, 3]]}})",
       "/tweens/T/0/0: expected an element"},
      {"an unknown move", R"({"levels": [], "tweens": {"T": [["Play", "z", 1, 2, 3]]}})",
       "/tweens/T/0/1: expected \"x\""},
      {"a target that is text", R"({"levels": [], "tweens": {"T": [["Play", "y", "up", 2, 3]]}})",
       "/tweens/T/0/2: expected a number"},
      {"a negative delay", R"({"levels": [], "tweens": {"T": [["P", "y", 0, 1, 0], ["Play", "y", 1, 2, -3]]}})",
       "/tweens/T/1/4: a time is 0 or more"},
      {"a number past a float", R"({"levels": [], "tweens": {"T": [["Play", "y", 1e300, 2, 3]]}})",
       "/tweens/T/0/2: no number"},
      {"an unknown easing", R"({"levels": [], "tweens": {"T": [["Play", "y", 1, 2, 3, "bounce"]]}})",
       "/tweens/T/0/5: expected \"expoout\""},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(read_menu_data(nlohmann::json::parse(c.text), error).has_value()) << c.what;
    // rfind from position 0 can match only at the very start, so the table needs just the
    // beginning of each message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
  std::string error;
  const auto good = read_menu_data(
      nlohmann::json::parse(
          R"({"levels": ["Level1", "Level2"], "tweens": {"T": [["Play", "alpha", 0.5, 0.25, 1, "expoin"]]}})"),
      error);
  ASSERT_TRUE(good.has_value()) << error;
  EXPECT_EQ(good->levels.size(), 2u);
  EXPECT_EQ(good->tweens.at("T").front().ease, engine::Ease::ExpoIn);
}

// The game's content with a damaged menu.json.
class DamagedMenuDataTest : public testing_support::SceneTest {
 protected:
  DamagedMenuDataTest() {
    namespace fs = std::filesystem;
    fs::create_directories(content_.path() / "scenes");
    // The stream is a temporary: it closes at the end of this statement, so the text is on disk
    // before the test body reads it. Only the move "w" is wrong; the two levels are valid, yet
    // they are refused with the rest.
    std::ofstream(content_.path() / "menu.json")
        << R"({"levels": ["Level1", "Level2"], "tweens": {"T": [["P", "w", 1, 1, 1]]}})";
    content_root_ = content_.path();
  }
  testing_support::TempDir content_;
};

TEST_F(DamagedMenuDataTest, OffersNoLevelAndSaysWhereTheFaultIs) {
  // Capturing has to begin before the first accessor call, since that call reads the file and
  // prints the warning.
  testing::internal::CaptureStderr();
  EXPECT_EQ(level_count(), 0);
  EXPECT_TRUE(menu_tweens("Menu.up").empty());
  EXPECT_EQ(level_count(), 0);  // read once: the fault is told once
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("menu.json: /tweens/T/0/1: expected \"x\", \"y\" or \"alpha\"; the menu offers no level"),
            std::string::npos)
      << err;
  // First and last occurrence coincide only if the warning was printed once. Both would also be
  // equal if it were absent, which the check above rules out.
  EXPECT_EQ(err.find("menu.json: /tweens"), err.rfind("menu.json: /tweens")) << err;
}

}  // namespace
