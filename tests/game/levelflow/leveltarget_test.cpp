// The referee on Refereetest, read from what the GUI pass drew: the timer's background, text and
// style at two screen widths, the pause button, and the outcome when a crash comes during the
// completion wait. Its data stays readable for the result scene after the level is gone.
#include <algorithm>

#include "engine/core/resources.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/gui.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/sandbox/sandbox.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class LeveltargetTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Menu::Trainnumber = 2;
    controls().brake = true;
    controls().lever = 0;
  }
  void TearDown() override {
    Leveltarget::mee.reset();
    Menu::Trainnumber = 1;
    rt_->clock.set_time_scale(1);
    SceneTest::TearDown();
  }
  Leveltarget& referee() { return behaviour<Leveltarget>("Leveltarget"); }
  const std::vector<GuiDraw>& drawn() { return rt_->module<Gui>()->draws(); }
  const GuiDraw* drawn_texture(const std::string& texture) {
    for (const GuiDraw& d : drawn())
      if (d.texture == texture) return &d;
    return nullptr;
  }
  const GuiDraw* drawn_label() {
    for (const GuiDraw& d : drawn())
      if (d.kind == GuiDraw::Kind::Label) return &d;
    return nullptr;
  }
  template <class F>
  bool run_until(F done, double limit = 60) {
    const double until = rt_->clock.real_time() + limit;
    while (!done()) {
      if (rt_->clock.real_time() > until) return false;
      frames(1);
    }
    return true;
  }
  // Drives on, brakes 50 m before the zone that starts at `zone_z` and coasts in.
  bool stop_at(float zone_z) {
    controls().brake = false;
    controls().lever = 0.2f;
    if (!run_until([&] { return obj("Frontsensor")->position().z > zone_z - 50; })) return false;
    controls().brake = true;
    if (!run_until([&] { return obj("Tyre1")->get<RigidBody>()->speed() < 5; })) return false;
    controls().brake = false;
    controls().lever = 0;
    return run_until([] { return Move::changecamera; });
  }
};

TEST_F(LeveltargetTest, TheTimerIsDrawnWhereAndHowTheScreenWidthSays) {
  struct Case {
    int w, h;
    Rect bg, label, pause;
    int font;
  } cases[] = {
      {1280, 720, {1280 / 1.18f, 28, 128, 51}, {1280 / 1.16f, 36, 426, 426}, {1280 / 1.07f, 21, 64, 64}, 32},
      {800, 480, {800 / 1.18f, 17, 80, 32}, {800 / 1.16f, 22, 266, 266}, {800 / 1.07f, 13, 40, 40}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    rt_->set_screen_size(c.w, c.h);
    ASSERT_TRUE(load("Refereetest"));
    frames(2);
    // The opening: the background and the pause button, no text.
    ASSERT_NE(drawn_texture("Timerbg"), nullptr);
    EXPECT_EQ(drawn_texture("Timerbg")->rect, c.bg);
    ASSERT_NE(drawn_texture("Pause"), nullptr);
    EXPECT_EQ(drawn_texture("Pause")->rect, c.pause);
    EXPECT_EQ(drawn_label(), nullptr);
    ASSERT_TRUE(run_until([&] { return drawn_label() != nullptr; }, 4));
    EXPECT_NEAR(rt_->clock.scene_time(), 3, 1.5 / 60);
    const GuiDraw& label = *drawn_label();
    EXPECT_EQ(label.text, "01:27");
    EXPECT_EQ(label.rect, c.label);
    EXPECT_EQ(label.style.font, "Font/Gobold Bold");
    EXPECT_TRUE(rt_->resources.locate(label.style.font, {".ttf"}, false)) << "the font is there to draw with";
    EXPECT_EQ(label.style.font_size, c.font);
    EXPECT_EQ(label.style.font_style, FontStyle::Normal);
    EXPECT_EQ(label.style.colour, Colour(1, 0.92f, 0.6f, 1)) << "the level's Timercolor";
  }
}

TEST_F(LeveltargetTest, TheTimeOutDraws0000OnceThenNeitherTimerNorPauseButton) {
  ASSERT_TRUE(load("Refereetest"));
  int zeros = 0;
  std::vector<std::string> texts;
  rt_->clock.set_time_scale(10);
  ASSERT_TRUE(run_until([&] {
    if (const GuiDraw* l = drawn_label()) {
      if (texts.empty() || texts.back() != l->text) texts.push_back(l->text);
      zeros += l->text == "00:00";
    }
    return crashcheck::iscrashed;
  }));
  frames(30);
  EXPECT_EQ(zeros, 1);
  EXPECT_EQ(drawn_label(), nullptr);
  EXPECT_EQ(drawn_texture("Timerbg"), nullptr);
  EXPECT_EQ(drawn_texture("Pause"), nullptr);
  // It counted down by whole seconds, rounded up, to 00:00.
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts.front(), "01:27");
  EXPECT_EQ(texts.back(), "00:00");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "00:01"), 1);
  EXPECT_EQ(engine::store().read_text("isLevelFailed"), "false") << "the stand-in fail screen writes nothing";
}

TEST_F(LeveltargetTest, ACrashDuringTheCompletionWaitLeavesTheFailScreenOffAndTheResultFollows) {
  ASSERT_TRUE(load("Refereetest"));
  frames(2);
  ASSERT_TRUE(stop_at(200));
  ASSERT_TRUE(run_until([] { return Move::changecamera == false; }));
  ASSERT_TRUE(stop_at(400));
  ASSERT_TRUE(run_until([] { return engine::store().read_text("isLevelCompleted") == "true"; }, 5));
  const float finished = referee().Finishedtime;
  EXPECT_EQ(finished, referee().restSeconds);
  // The rock comes to the standing train: a crash in the wait.
  SceneObject* rock = obj("Rock");
  rock->set_position(obj("Body")->position());
  ASSERT_TRUE(run_until([] { return crashcheck::iscrashed; }, 1));
  frames(45);
  EXPECT_EQ(behaviour<Counter>("Levelfail").FirstFrames, 0) << "the fail screen stays off";
  EXPECT_FALSE(behaviour<Counter>("Levelfail").enabled());
  std::weak_ptr<Leveltarget> watch = Leveltarget::mee;
  ASSERT_TRUE(run_until([&] { return Leveltarget::islevelcomplete; }, 6));
  // The load was requested at the end of the wait and took effect at the end of that frame...
  EXPECT_EQ(rt_->scene_name(), "Levelcomplete");
  EXPECT_EQ(engine::store().read_text("isLevelFailed"), "false");
  // ...and the result scene reads the level's figures through the published referee.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(Leveltarget::mee->object(), nullptr);
  EXPECT_EQ(Leveltarget::mee->Levelscore, 500);
  EXPECT_EQ(Leveltarget::mee->Timeseconds, 90);
  EXPECT_EQ(Leveltarget::mee->Finishedtime, finished);
}

// The pause button stays over a run lost in a fail zone; closing the menu then must not bring the
// controls back over the fail screen, nor during the opening before the controls are due.
TEST_F(LeveltargetTest, ClosingThePauseMenuBringsTheControlsBackOnlyToARunThatGoesOn) {
  struct Case {
    const char* when;
    double after;  // seconds of the level before the pause
    bool lost;
    bool controls_back;
  } cases[] = {{"in the opening", 1, false, false},
               {"a run that goes on", 3.5, false, true},
               {"a run lost in a fail zone", 3.5, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ASSERT_TRUE(load("Refereetest"));
    seconds(c.after);
    if (c.lost) {
      FailReason zone;
      zone.cause = FailCause::Failzone;
      referee().Checkcrash(zone);
    }
    referee().hud().press_pause_button();
    ASSERT_TRUE(Levelhud::ispaused);
    frames(10);
    const Rect close = obj("Close")->get<ScreenTexture>()->screen_rect();
    referee().hud().clickcontrol(Vec2(close.x + close.w / 2, close.y + close.h / 2));
    EXPECT_FALSE(Levelhud::ispaused);
    EXPECT_EQ(obj("Controls")->position().x == 0, c.controls_back);
  }
}

}  // namespace
