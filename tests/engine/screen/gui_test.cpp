// The immediate-mode GUI's rules: a button is true in the pass in which a press that began inside
// it ends inside it; a repeat button in every pass while held inside; areas offset rectangles;
// the draw list records each pass in order and the screen draw list turns it bottom-left.
#include <gtest/gtest.h>

#include "engine/screen/gui.hpp"
#include "engine/screen/screen_draws.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class GuiTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
    gui_ = rt_->module<Gui>();
  }
  // One input step and one GUI pass; the pointer in GUI pixels (from the top left).
  struct Pass {
    bool click = false, hold = false;
  };
  enum class Do { Nothing, Down, Move, Up };
  Pass pass(Do what, Vec2 gui_at = {}) {
    Vec2 at(gui_at.x, 720 - gui_at.y);
    if (what == Do::Down) input_->feed_pointer_down(at);
    if (what == Do::Move) input_->feed_pointer_move(at);
    if (what == Do::Up) {
      input_->feed_pointer_move(at);
      input_->feed_pointer_up();
    }
    input_->begin_frame();
    gui_->gui_begin();
    Pass p;
    p.click = gui_->button(Rect{100, 100, 200, 50}, "Go");
    p.hold = gui_->repeat_button(Rect{100, 200, 200, 50}, "Hold");
    gui_->gui_end();
    return p;
  }
  Gui* gui_ = nullptr;
};

TEST_F(GuiTest, AButtonReportsAPressThatBeganAndEndedInsideIt) {
  struct Case {
    const char* name;
    Vec2 down, up;
    bool click;
  };
  const Case cases[] = {
      {"inside, inside", {150, 120}, {160, 130}, true},
      {"top left corner is inside", {100, 100}, {100, 100}, true},
      {"far edges are outside", {300, 150}, {300, 150}, false},
      {"began outside, ended inside", {50, 50}, {150, 120}, false},
      {"began inside, ended outside", {150, 120}, {50, 50}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(pass(Do::Down, c.down).click) << "not yet: the press has not ended";
    EXPECT_FALSE(pass(Do::Nothing).click);
    EXPECT_EQ(pass(Do::Up, c.up).click, c.click);
    EXPECT_FALSE(pass(Do::Nothing).click) << "only in the pass in which the press ends";
  }
}

TEST_F(GuiTest, ARepeatButtonReportsEveryPassWhileHeldInside) {
  EXPECT_TRUE(pass(Do::Down, {150, 210}).hold);
  EXPECT_TRUE(pass(Do::Nothing).hold);
  EXPECT_TRUE(pass(Do::Move, {290, 240}).hold);
  EXPECT_FALSE(pass(Do::Move, {350, 240}).hold) << "slid out";
  EXPECT_TRUE(pass(Do::Move, {200, 220}).hold) << "back in";
  EXPECT_FALSE(pass(Do::Up, {200, 220}).hold);
  EXPECT_FALSE(pass(Do::Nothing).hold);
  // A press that began elsewhere and slides on holds nothing.
  pass(Do::Down, {10, 10});
  EXPECT_FALSE(pass(Do::Move, {150, 210}).hold);
  pass(Do::Up, {150, 210});
}

TEST_F(GuiTest, AreasOffsetTheirControlsAndThePassIsRecordedInOrder) {
  input_->begin_frame();
  gui_->gui_begin();
  gui_->texture(Rect{0, 0, 1280, 100}, "Glow");
  gui_->begin_area(Rect{50, 60, 400, 400});
  GuiStyle style;
  style.font_size = 25;
  style.colour = Colour(1, 0, 0, 1);
  gui_->label(Rect{10, 20, 100, 30}, "00:45", style);
  gui_->end_area();
  gui_->gui_end();

  const auto& d = gui_->draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].kind, GuiDraw::Kind::Texture);
  EXPECT_EQ(d[1].kind, GuiDraw::Kind::Label);
  EXPECT_EQ(d[1].rect, (Rect{60, 80, 100, 30}));
  EXPECT_EQ(d[1].style.font_size, 25);

  // The renderer's list: origin bottom left, after the screen elements (there are none here).
  auto draws = collect_screen_draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].texture, "Glow");
  EXPECT_EQ(draws[0].rect, (Rect{0, 620, 1280, 100}));
  EXPECT_EQ(draws[1].kind, ScreenDraw::Kind::Text);
  EXPECT_EQ(draws[1].rect, (Rect{60, 610, 100, 30}));
  EXPECT_EQ(draws[1].font_size, 25);
  EXPECT_EQ(draws[1].colour, Colour(1, 0, 0, 1));

  // The next pass starts a new list; calls outside a pass draw nothing.
  EXPECT_FALSE(gui_->button(Rect{0, 0, 10, 10}, "late"));
  gui_->gui_begin();
  gui_->gui_end();
  EXPECT_TRUE(gui_->draws().empty());
}

TEST_F(GuiTest, SkinsLookUpNamedStyles) {
  auto skin = std::make_shared<GuiSkin>();
  GuiStyle timer;
  timer.font_size = 32;
  skin->styles["Timer"] = timer;
  gui_->set_skin(skin);
  EXPECT_EQ(gui_->skin().style("Timer").font_size, 32);
  EXPECT_EQ(gui_->skin().style("Nothing").font_size, 0) << "an unknown style falls back to the label style";
}

// The sandbox's GUI panel alone, from the engine's fixture content.
class GuiPanelTest : public testing_support::SceneTest {
 protected:
  GuiPanelTest() { content_root_ = std::filesystem::path(STOPLINE_FIXTURES_DIR) / "content"; }
};

TEST_F(GuiPanelTest, TheGuiPassOfAFrameSeesTheFramesPointer) {
  ASSERT_TRUE(load("Guipanel"));
  frames(2);
  // Guiprobe's button covers GUI pixels (40, 40) to (240, 120): bottom-left y 600 to 680.
  input_->feed_pointer_down(Vec2(100, 650));
  frames(3);
  input_->feed_pointer_up();
  frames(2);
  EXPECT_EQ(behaviour<Guiprobe>("Guipanel").Clicks, 1);
  EXPECT_EQ(behaviour<Guiprobe>("Guipanel").Holds, 0);
}

}  // namespace
