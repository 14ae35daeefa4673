// The showroom's answer to a buy press without the cash: the page says how much more is needed,
// at a readable size on every screen, stands for a while in game time whatever the frame rate,
// then fades; a purchase that goes through, or leaving the page, shows no such text.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/menu.hpp"
#include "game/showroom/upgradepage.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

// The cases stand on each side of where a comma appears (999 and 1000), keep inner zeros (25,001)
// and put the sign before the first group. INT_MIN is there because its positive counterpart does
// not fit in an int, so simply negating the amount would overflow.
TEST(CashTextTest, WritesThousandsWithCommas) {
  struct Case {
    int amount;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1200, "1,200"},
                        Case{25001, "25,001"}, Case{100000, "100,000"}, Case{1234567, "1,234,567"}, Case{-5, "-5"},
                        Case{-1234, "-1,234"}, Case{INT_MAX, "2,147,483,647"}, Case{INT_MIN, "-2,147,483,648"}})
    EXPECT_EQ(cash_text(c.amount), c.text) << c.amount;
}

class ShowroomBuyTest : public testing_support::SceneTest {
 protected:
  // The game's statics, such as Menu::Trainnumber, outlive the fixture, so they are put back here
  // or the next test would start with them.
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
  // Presses the middle of the named texture. Down and up each get a frame of their own, so one tap
  // moves the clock by two frames of `dt`.
  void tap(const std::string& name, float dt = kFrame) {
    const engine::Rect r = obj(name)->get<engine::ScreenTexture>()->screen_rect();
    input_->feed_pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    rt_->frame(dt);
    input_->feed_pointer_up();
    rt_->frame(dt);
  }
  // The menu, on the showroom of level 1, showing train `train`, with `cash` in the store.
  void showroom(int train, int cash) {
    // Progress is stored before the scene loads, so the menu finds it there from its first frame.
    engine::store().write_int("LevelsUnlocked", 1);
    engine::store().write_int("coinscollected", cash);
    ASSERT_TRUE(load("Menu"));
    seconds(3.5);
    tap("Play");
    seconds(2.5);
    tap("Level1");
    seconds(2.5);
    // The showroom is expected to open on train 1, so train 5 takes four presses of "Next". The
    // assertion catches a lost press before a wrong price can confuse the test.
    for (int i = 1; i < train; ++i) tap("Next");
    ASSERT_EQ(Menu::Trainnumber, train);
  }
  engine::ScreenText& notice() { return *obj("Shortofcash")->get<engine::ScreenText>(); }
  // A text faded to alpha 0 counts as gone, even if it is still marked as shown.
  bool notice_shown() { return notice().shown() && notice().colour.a > 0; }
};

TEST_F(ShowroomBuyTest, ABuyWithoutTheCashSaysHowMuchIsMissingThenFadesInGameTime) {
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
    // One coin above 25,000 is needed for train 2, so 25,001 - 23,801 gives the 1,200 expected
    // below.
    showroom(2, 23801);
    EXPECT_FALSE(notice_shown()) << "before any press";
    tap("Upgradebuy", dt);
    EXPECT_EQ(engine::store().read_text("Train2"), "false");
    EXPECT_EQ(engine::store().read_int("coinscollected"), 23801);
    EXPECT_EQ(notice().text, "You need 1,200 more");
    EXPECT_TRUE(notice_shown());
    // Inside the screen, clear of the buy and select buttons.
    const engine::Rect r = notice().screen_rect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, 1280);
    EXPECT_GE(r.y, 0);
    for (const char* button : {"Upgradebuy", "Select"}) {
      const engine::Rect b = obj(button)->get<engine::ScreenTexture>()->screen_rect();
      // Two rectangles overlap when each starts before the other ends on both axes; one axis with
      // a gap is enough to pass.
      EXPECT_FALSE(r.x < b.x + b.w && b.x < r.x + r.w && r.y < b.y + b.h && b.y < r.y + r.h) << button;
    }
    // Read after the tap's two frames, so the notice may already be a little old. The 0.1 s margin
    // below, three frames at 30 a second, leaves room for that.
    const double pressed = rt_->clock.game_time();
    while (rt_->clock.game_time() < pressed + Upgradepage::kNoticeSeconds - 0.1) rt_->frame(dt);
    // The notice stands at half opacity, so 0.5 is its full strength and the fading bounds below
    // lie inside 0 to 0.5.
    EXPECT_FLOAT_EQ(notice().colour.a, 0.5f) << "still standing";
    while (rt_->clock.game_time() < pressed + Upgradepage::kNoticeSeconds + Upgradepage::kNoticeFade / 2)
      rt_->frame(dt);
    EXPECT_GT(notice().colour.a, 0.05f) << "fading";
    EXPECT_LT(notice().colour.a, 0.45f) << "fading";
    while (rt_->clock.game_time() < pressed + Upgradepage::kNoticeSeconds + Upgradepage::kNoticeFade + 0.05)
      rt_->frame(dt);
    EXPECT_FALSE(notice_shown()) << "gone";
  }
}

TEST_F(ShowroomBuyTest, TheMissingSumFollowsThePriceAndTheBalance) {
  // Train 3 with -5 needs 50,001 + 5 = 50,006. For train 4 with INT_MIN the true sum is beyond an
  // int, and the text is expected to stop at INT_MAX.
  struct Case {
    int train, cash;
    const char* text;
  };
  // A train takes more than its price: with the price exactly, 1 is missing.
  for (const Case& c :
       {Case{2, 0, "You need 25,001 more"}, Case{2, 25000, "You need 1 more"}, Case{5, 12345, "You need 87,656 more"},
        Case{3, -5, "You need 50,006 more"}, Case{4, INT_MIN, "You need 2,147,483,647 more"}}) {
    SCOPED_TRACE("train " + std::to_string(c.train) + " with " + std::to_string(c.cash));
    showroom(c.train, c.cash);
    tap("Upgradebuy");
    EXPECT_EQ(notice().text, c.text);
    EXPECT_TRUE(notice_shown());
  }
}

TEST_F(ShowroomBuyTest, APurchaseOrLeavingThePageShowsNoNotice) {
  // 25,001 is the smallest balance that buys train 2; one coin less gives "You need 1 more" in the
  // test above.
  showroom(2, 25001);
  tap("Upgradebuy");
  EXPECT_EQ(engine::store().read_text("Train2"), "true");
  EXPECT_FALSE(notice_shown());

  showroom(3, 10);
  tap("Upgradebuy");
  // Without this the last check would also pass for a notice that had never appeared.
  ASSERT_TRUE(notice_shown());
  tap("Upgradehome");
  EXPECT_FALSE(notice_shown()) << "the notice went with the page";
}

TEST_F(ShowroomBuyTest, TheNoticeIsReadableOnASmallScreen) {
  // Set before the menu loads, so the page is laid out for this size from the start.
  rt_->set_screen_size(800, 450);
  showroom(2, 0);
  tap("Upgradebuy");
  ASSERT_TRUE(notice_shown());
  EXPECT_GE(notice().effective_font_size(), 18);
  const engine::Rect r = notice().screen_rect();
  EXPECT_GE(r.x, 0);
  EXPECT_LE(r.x + r.w, 800);
}

}  // namespace
