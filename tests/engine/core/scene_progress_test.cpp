// Streaming progress and loads of level scenes under both spellings the game uses: the menu
// announces "LEVEL" + n, the loading screen asks for "Level" + n.
#include <gtest/gtest.h>

#include "tests/support/scene_fixture.hpp"

namespace {

class SceneProgressTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    content_root_ = STOPLINE_FIXTURES_DIR "/content";
    SceneTest::SetUp();
  }
};

TEST_F(SceneProgressTest, EverySpellingOfAnInstalledLevelIsReadyAndNothingElseIs) {
  struct Case {
    const char* name;
    float progress;
  };
  for (const Case& c : {Case{"Level3", 1}, Case{"LEVEL3", 1}, Case{"level3", 1}, Case{"Level4", 0}, Case{"LEVEL", 0},
                        Case{"", 0}, Case{"Level3.json", 0}, Case{"../Level3", 0}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rt_->scene_progress(c.name), c.progress);
  }
}

TEST_F(SceneProgressTest, BothSpellingsLoadTheSameSceneUnderItsFileName) {
  for (const char* name : {"LEVEL3", "Level3"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(load("Empty"));
    ASSERT_TRUE(rt_->request_load(name));
    frames(1);
    EXPECT_EQ(rt_->scene_name(), "Level3");
    EXPECT_NE(obj("Levelmarker"), nullptr);
  }
}

}  // namespace
