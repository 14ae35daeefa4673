// The fail screen as a level holds it: placed from its template in a level, switched off at
// creation as the referee does, then switched on after the loss. It records the loss, clears the
// controls off the screen and slides in, unless the run was completed first; "Home" and "Restart"
// answer presses only once it is on.
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/font.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/levelflow/levelfail.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class LevelfailTest : public testing_support::SceneTest {
 protected:
  // Crashtest stands in for a level: it has the driving HUD. Returns the switched-off screen.
  Levelfail& place(const std::string& completed) {
    EXPECT_TRUE(load("Crashtest"));
    // The level flow's opening (the controls away for 3 s) is over before the screen comes.
    seconds(3.1);
    engine::store(*rt_).write_text("isLevelCompleted", completed);
    engine::store(*rt_).write_text("isLevelFailed", "false");
    engine::SceneObject* screen = engine::instantiate("Hud/Levelfail", {0, 0, 0}, engine::Quat(1, 0, 0, 0));
    if (!screen) throw std::runtime_error("no Hud/Levelfail template");
    screen->get<Levelfail>()->set_enabled(false);
    return *screen->get<Levelfail>();
  }
  float y(const char* name) { return obj(name)->position().y; }
  float alpha(const char* name) { return obj(name)->get<engine::ScreenTexture>()->colour.a; }
  void press(const char* name) {
    const engine::Rect r = obj(name)->get<engine::ScreenTexture>()->screen_rect();
    input_->feed_pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    frames(1);
    input_->feed_pointer_up();
  }
};

TEST_F(LevelfailTest, SwitchedOnAfterALossItRecordsItAndSlidesIn) {
  struct Case {
    int w, h;
  };
  for (const Case& c : {Case{1280, 720}, Case{800, 480}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    rt_->set_screen_size(c.w, c.h);
    Levelfail& screen = place("false");
    frames(60);
    EXPECT_EQ(engine::store(*rt_).read_text("isLevelFailed"), "false") << "switched off, it does nothing";
    EXPECT_LT(y("Title"), 0);
    EXPECT_EQ(alpha("Box"), 0);

    screen.set_enabled(true);
    frames(30);  // half a second: every slide and fade is over
    EXPECT_EQ(engine::store(*rt_).read_text("isLevelFailed"), "true");
    struct Slide {
      const char* name;
      float y;
    };
    for (const Slide& s :
         {Slide{"Title", 0.7f}, Slide{"Home", 0.25f}, Slide{"Moregames", 0.125f}, Slide{"Restart", 0.375f}})
      EXPECT_NEAR(y(s.name), s.y, 1e-5) << s.name;
    EXPECT_EQ(alpha("Box"), 1);
    EXPECT_EQ(alpha("Bg"), 0.5f);
    const engine::Rect bg = obj("Bg")->get<engine::ScreenTexture>()->screen_rect();
    EXPECT_EQ(bg.w, c.w);
    EXPECT_EQ(bg.h, c.h);
    // Fitted to the width: the 320-pixel buttons of the reference page.
    EXPECT_NEAR(obj("Home")->get<engine::ScreenTexture>()->inset.w, 320.0f * c.w / 1280, 1e-3);
    for (const char* control : {"Left", "Accel", "Right"}) EXPECT_EQ(obj(control)->position().x, 10) << control;
  }
}

// The longest reason there is, written in the well under the title at both sizes: every word kept,
// each line inside the well, the lines between the title and the first button.
TEST_F(LevelfailTest, TheReasonIsWrappedIntoTheBoxUnderTheTitle) {
  struct Case {
    int w, h;
  };
  for (const Case& c : {Case{1280, 720}, Case{800, 450}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    rt_->set_screen_size(c.w, c.h);
    Levelfail& screen = place("false");
    FailReason why;
    why.cause = FailCause::Blockedtrack;
    why.speed = 27.9f;
    why.side = "RIGHT";
    ASSERT_TRUE(Leveltarget::mee);
    Leveltarget::mee->Checkcrash(why);
    const std::string said = Leveltarget::mee->failtext;
    screen.set_enabled(true);
    frames(30);

    const auto* text = obj("Failreason")->get<engine::ScreenText>();
    std::string joined = text->text;
    for (char& ch : joined)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(joined, said);
    EXPECT_NE(text->text.find('\n'), std::string::npos) << "it does not fit on one line";
    const float k = c.w / 1280.0f;
    EXPECT_GE(text->font_size, 14 * k) << "too small to read";
    std::size_t at = 0;
    while (at <= text->text.size()) {
      std::size_t end = text->text.find('\n', at);
      if (end == std::string::npos) end = text->text.size();
      const std::string line = text->text.substr(at, end - at);
      EXPECT_LE(engine::measure_text(text->font.path, text->font_size, line).x, 540 * k) << line;
      at = end + 1;
    }
    const engine::Rect r = text->screen_rect();
    const engine::Rect title = obj("Title")->get<engine::ScreenTexture>()->screen_rect();
    const engine::Rect restart = obj("Restart")->get<engine::ScreenTexture>()->screen_rect();
    EXPECT_LE(r.y + r.h, title.y);
    EXPECT_GE(r.y, restart.y + restart.h);
    EXPECT_EQ(text->colour.a, 1);
  }
}

TEST_F(LevelfailTest, AfterACompletionItStaysOutOfTheWay) {
  Levelfail& screen = place("true");
  const float left = obj("Left")->position().x;
  screen.set_enabled(true);
  frames(30);
  EXPECT_EQ(engine::store(*rt_).read_text("isLevelFailed"), "false");
  EXPECT_LT(y("Home"), 0);
  EXPECT_EQ(alpha("Box"), 0);
  EXPECT_EQ(obj("Left")->position().x, left);
  EXPECT_EQ(obj("Failreason")->get<engine::ScreenText>()->text, "");
}

TEST_F(LevelfailTest, HomeGoesToTheMenuAndRestartReloadsTheRunningLevel) {
  Levelfail& screen = place("false");
  screen.set_enabled(true);
  frames(30);
  press("Restart");
  EXPECT_EQ(rt_->scene_name(), "Crashtest");
  EXPECT_EQ(obj("Levelfail"), nullptr) << "the level was made afresh, without the placed screen";

  Levelfail& again = place("false");
  again.set_enabled(true);
  frames(30);
  press("Home");
  EXPECT_EQ(rt_->scene_name(), "Menu");
}

TEST_F(LevelfailTest, SwitchedOffItIgnoresPresses) {
  Levelfail& screen = place("false");
  frames(2);
  // Put its buttons on the screen by hand: still nothing answers while it is off.
  obj("Home")->set_position({0.375f, 0.325f, 12});
  frames(1);
  press("Home");
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Crashtest");
  EXPECT_FALSE(screen.enabled());
}

}  // namespace
