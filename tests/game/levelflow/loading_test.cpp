// The Loading scene: it loads "Level" + `Menu.Levelnumber` about a second after it starts when the
// announced level is installed, at once when the engine reports no progress for it, and goes back
// to the menu when the level is missing; its sign turns and its caption counts dots in game time.
// Run on a copy of the game's content with one level-named scene added.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/screen/screen_text.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/loading.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
namespace fs = std::filesystem;

class LoadingTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    content_ = std::make_unique<testing_support::TempDir>();
    const fs::path from = STOPLINE_CONTENT_DIR, to = content_->path();
    for (const char* folder : {"resources", "generated"})
      fs::copy(from / folder, to / folder, fs::copy_options::recursive);
    fs::create_directories(to / "scenes");
    for (const char* scene : {"Loading.json", "Menu.json"}) fs::copy(from / "scenes" / scene, to / "scenes" / scene);
    std::ofstream(to / "scenes" / "Level7.json") << R"({"objects": [{"name": "Levelseven"}]})";
    content_root_ = to;
    SceneTest::SetUp();
  }
  void TearDown() override {
    SceneTest::TearDown();
    content_.reset();
    Menu::Levelnumber = 0;
    loading::levelname.reset();
  }
  std::unique_ptr<testing_support::TempDir> content_;
};

TEST_F(LoadingTest, LoadsTheChosenLevelWhenItIsReady) {
  struct Case {
    const char* what;
    engine::Text announced;
    int levelnumber;
    const char* scene;
    double lo, hi;  // seconds of the loading scene before it goes
  };
  for (const Case& c : {
           Case{"as the menu announces it", "LEVEL7", 7, "Level7", 1.0, 1.05},
           Case{"announced in the file's own spelling", "Level7", 7, "Level7", 1.0, 1.05},
           Case{"started without an announcement", std::nullopt, 7, "Level7", 1.0, 1.05},
           Case{"announced as a level that is not there", "LEVEL9", 7, "Level7", 0, 0.05},
           Case{"a level that is not installed", "LEVEL8", 8, "Menu", 0, 0.05},
       }) {
    SCOPED_TRACE(c.what);
    loading::levelname = c.announced;
    Menu::Levelnumber = c.levelnumber;
    ASSERT_TRUE(load("Loading"));
    // The scene clock restarts with the next scene, so read it on the frame that requests the load.
    double left = 0;
    while (rt_->scene_name() == "Loading" && rt_->clock.scene_time() < 3) {
      left = rt_->clock.scene_time();
      frames(1);
    }
    EXPECT_EQ(rt_->scene_name(), c.scene);
    EXPECT_GE(left + 1e-6, c.lo);
    EXPECT_LE(left, c.hi);
  }
}

TEST_F(LoadingTest, TheSignTurnsAndTheCaptionCountsDotsInGameTime) {
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    SCOPED_TRACE(dt);
    Menu::Levelnumber = 7;
    ASSERT_TRUE(load("Loading"));
    // After its first frame, hold the level back, so that the screen can be watched.
    rt_->frame(dt);
    obj("Loading")->get<loading>()->set_enabled(false);
    const auto caption = [&] { return obj("Loadingtext")->get<engine::ScreenText>()->text; };
    struct Step {
      double at;
      const char* caption;
    };
    for (const Step& s : {Step{0.9, "Loading."}, Step{1.2, "Loading.."}, Step{1.7, "Loading..."}, Step{2.2, "Loading."},
                          Step{2.7, "Loading.."}}) {
      while (rt_->clock.scene_time() < s.at) rt_->frame(dt);
      EXPECT_EQ(caption(), s.caption) << "at " << s.at;
    }
    // 180 degrees a second, clockwise: at 2.7 s the red spoke has made 486 degrees.
    const glm::quat q = obj("Loadingsign")->rotation();
    const float expected = std::fmod(-180.0f * static_cast<float>(rt_->clock.scene_time()), 360.0f);
    const glm::quat want = glm::angleAxis(glm::radians(expected), glm::vec3(0, 0, 1));
    EXPECT_NEAR(std::fabs(glm::dot(q, want)), 1.0f, 1e-3f);
    // The train has set off to the right, and the sign's picture is fading in.
    EXPECT_GT(obj("Loadingtrain")->position().x, 0.2f);
  }
}

}  // namespace
