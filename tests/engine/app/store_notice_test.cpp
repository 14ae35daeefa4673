// The notice over the game when its progress is not being saved: drawn on top of the scene, at the
// top of the screen, only while the store says so.
#include <chrono>

#include "engine/render/render_module.hpp"
#include "engine/store/set_aside.hpp"
#include "engine/store/store_module.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class StoreNoticeTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    rt_->set_screen_size(320, 180);
  }
  // Whether the top middle of the picture is the notice's dark red.
  bool band_at_top() {
    const Image img = testing_support::shot(*rt_->module<RenderModule>());
    const std::uint8_t* p = img.pixel(img.width / 2, img.height - 2);
    return p[0] > 70 && p[1] < 40 && p[2] < 40;
  }
};

TEST_F(StoreNoticeTest, ASecondGameOnTheFolderShowsWhyNothingIsSaved) {
  // Another game holding the folder before this one's store opens (a lock of this process's own
  // on the folder counts as another holder).
  DirectoryLock other(data_->path(), std::chrono::milliseconds(0));
  ASSERT_EQ(other.state(), DirectoryLock::State::owned);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(load("Rendertest"));
  frames(1);
  EXPECT_TRUE(store(*rt_).held_elsewhere());
  (void)testing::internal::GetCapturedStderr();
  EXPECT_TRUE(band_at_top()) << "the screen does not say that nothing is saved";
}

TEST_F(StoreNoticeTest, AGameThatSavesShowsNoNotice) {
  ASSERT_TRUE(load("Rendertest"));
  frames(1);
  store(*rt_).write_int("k", 1);
  EXPECT_EQ(store(*rt_).unsaved_notice(), "");
  EXPECT_FALSE(band_at_top());
}

}  // namespace
