// The fail screen as a level holds it: placed from its template in a level, switched off at
// creation as the referee does, then switched on after the loss. It records the loss, clears the
// controls off the screen and slides in, unless the run was completed first; "Home" and "Restart"
// answer presses only once it is on.
#include <string>

#include <gtest/gtest.h>

#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/levelflow/levelfail.hpp"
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
         {Slide{"Title", 0.63f}, Slide{"Home", 0.325f}, Slide{"Moregames", 0.2f}, Slide{"Restart", 0.45f}})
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

TEST_F(LevelfailTest, AfterACompletionItStaysOutOfTheWay) {
  Levelfail& screen = place("true");
  const float left = obj("Left")->position().x;
  screen.set_enabled(true);
  frames(30);
  EXPECT_EQ(engine::store(*rt_).read_text("isLevelFailed"), "false");
  EXPECT_LT(y("Home"), 0);
  EXPECT_EQ(alpha("Box"), 0);
  EXPECT_EQ(obj("Left")->position().x, left);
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
