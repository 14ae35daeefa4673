// Screen textures and texts: rectangle from viewport position and pixel inset, hit tests with
// inclusive left and bottom edges, nothing shown or hit when inactive or without a texture, the
// tint rule, the drawing order, and the input's viewport points and multi-touch switch.
#include <gtest/gtest.h>

#include "engine/core/object_properties.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_draws.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

// Puts each test on an empty scene and gives it elements to place; the tests then read back
// rectangles, hits and the collected draw list. Positions are fractions of the screen, insets are
// pixels, and y grows upwards. The expected numbers rest on the fixture's 1280 by 720 screen,
// except where a test sets its own size.
class ScreenElementTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
  }
  // The returned pointer belongs to the new object in the world, so it must not be used once that
  // object is destroyed.
  ScreenTexture* texture(const char* name, Vec3 at, Rect inset, const char* tex = "Glow") {
    SceneObject* o = rt_->world.create(name);
    o->set_position(at);
    auto* t = o->add<ScreenTexture>();
    t->inset = inset;
    t->set_texture(tex);
    return t;
  }
};

TEST_F(ScreenElementTest, RectangleAndHitTestFollowPositionInsetAndParent) {
  ScreenTexture* t = texture("Button", Vec3(0.5f, 0.25f, 0), Rect{-10, 5, 100, 40});
  // x is 0.5 * 1280 - 10 = 630 and y is 0.25 * 720 + 5 = 185; the inset's width and height are
  // taken over unscaled.
  EXPECT_EQ(t->screen_rect(), (Rect{630, 185, 100, 40}));
  struct Case {
    Vec2 at;
    bool hit;
  };
  // The right edge is 630 + 100 = 730 and the top is 185 + 40 = 225. Both are outside, so two
  // elements side by side never both claim a point on their shared border.
  for (const Case& c : {Case{{630, 185}, true}, Case{{729.9f, 224.9f}, true}, Case{{730, 200}, false},
                        Case{{700, 225}, false}, Case{{629.9f, 200}, false}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(t->hit_test(c.at), c.hit);
  }
  // A parent moved far away carries its screen elements off the screen.
  SceneObject* parent = rt_->world.create("Group");
  t->object()->set_parent(parent);
  parent->set_position(Vec3(10, 0, 0));
  EXPECT_FALSE(t->hit_test(Vec2(680, 200)));
  // The parent's 10 adds to the child's 0.5 before scaling by the width, while the inset of -10
  // stays in pixels.
  EXPECT_EQ(t->screen_rect().x, 10.5f * 1280 - 10);
}

TEST_F(ScreenElementTest, InactiveOrUntexturedElementsAreNeitherDrawnNorHit) {
  ScreenTexture* a = texture("A", Vec3(0, 0, 0), Rect{0, 0, 100, 100});
  ScreenTexture* b = texture("B", Vec3(0, 0, 0), Rect{0, 0, 100, 100});
  // Two draws here show that the empty list below comes from the two changes and not from a bad
  // setup.
  EXPECT_EQ(collect_screen_draws().size(), 2u);
  a->object()->set_active(false);
  b->set_texture("");
  EXPECT_FALSE(a->hit_test(Vec2(50, 50)));
  EXPECT_FALSE(b->hit_test(Vec2(50, 50)));
  EXPECT_EQ(b->texture(), "");
  EXPECT_TRUE(collect_screen_draws().empty());
  // A texture that cannot be found leaves the element without one.
  b->set_texture("No/Such/Texture");
  EXPECT_FALSE(b->has_texture());
  EXPECT_EQ(b->texture(), "");
}

TEST_F(ScreenElementTest, DrawnInOrderOfZThenCreationWithTheTintApplied) {
  // Created first but with the highest z, so creation order alone would fail the checks below. The
  // two elements that share z 1 test the tie.
  texture("Back", Vec3(0, 0, 2), Rect{0, 0, 10, 10}, "Brake");
  ScreenTexture* mid = texture("Mid", Vec3(0, 0, 1), Rect{0, 0, 10, 10}, "Knob");
  texture("Mid2", Vec3(0, 0, 1), Rect{0, 0, 10, 10}, "Finger");
  mid->colour = Colour(0.5f, 0.25f, 0.5f, 0.2f);
  auto d = collect_screen_draws();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].texture, "Knob");
  EXPECT_EQ(d[1].texture, "Finger");
  EXPECT_EQ(d[2].texture, "Brake");
  // The tint doubles each channel and stops at 1: red 0.5 becomes 1, green 0.25 becomes 0.5.
  EXPECT_NEAR(d[0].colour.r, 1.0f, 1e-6);
  EXPECT_NEAR(d[0].colour.g, 0.5f, 1e-6);
  EXPECT_NEAR(d[0].colour.a, 0.4f, 1e-6) << "alpha 0.2 is 40 % opaque";
  EXPECT_EQ(tinted_colour(Colour(0.5f, 0.5f, 0.5f, 1)).a, 1.0f) << "alpha 0.5 and 1 are both opaque";
}

// The screen's elements are kept in live lists in the order they came to life; the draw order is
// still z, then the objects' creation, then the components' order on each object.
TEST_F(ScreenElementTest, EqualZKeepsTheObjectsOrderWhateverOrderTheirPartsCameIn) {
  SceneObject* older = rt_->world.create("Older");
  older->set_position(Vec3(0, 0, 1));
  texture("Newer", Vec3(0, 0, 1), Rect{0, 0, 10, 10}, "Knob");
  auto* late = older->add<ScreenTexture>();  // after the newer object's
  late->inset = Rect{0, 0, 10, 10};
  late->set_texture("Brake");
  auto* words = older->add<ScreenText>();
  words->text = "Hi";
  auto d = collect_screen_draws();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].texture, "Brake");
  EXPECT_EQ(d[1].kind, ScreenDraw::Kind::Text);
  EXPECT_EQ(d[1].text, "Hi");
  EXPECT_EQ(d[2].texture, "Knob");
  // Destroyed, it is no longer drawn, neither in the frame in which it goes nor after it is freed.
  rt_->world.destroy(older);
  EXPECT_EQ(collect_screen_draws().size(), 1u);
  frames(1);
  d = collect_screen_draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].texture, "Knob");
}

TEST_F(ScreenElementTest, TextsAreAnchoredByAlignmentAndSeenByTheScriptRunner) {
  SceneObject* o = rt_->world.create("Timer");
  o->set_position(Vec3(0.5f, 1, 0));
  auto* t = o->add<ScreenText>();
  t->text = "00:45";
  t->font_size = 25;
  ASSERT_TRUE(parse_alignment("upper_center", t->alignment));
  Rect r = t->screen_rect();
  EXPECT_GT(r.w, 40.0f);
  EXPECT_GT(r.h, 20.0f);
  // The text's measured size depends on the font, so the test pins the anchor instead: the middle
  // at 0.5 * 1280 and the top edge at 1 * 720.
  EXPECT_NEAR(r.x + r.w / 2, 640, 1e-3);
  EXPECT_NEAR(r.y + r.h, 720, 1e-3);
  EXPECT_EQ(*read_object_property(*o, "fontsize"), 25);
  EXPECT_EQ(*read_object_property(*o, "text"), "00:45");
  EXPECT_FALSE(read_object_property(*o, "inset.w")) << "a text has no inset";
  TextAlignment a;
  EXPECT_FALSE(parse_alignment("upper_middle", a));
}

TEST_F(ScreenElementTest, ViewportPointsGoThroughTheCameraViewport) {
  rt_->set_screen_size(1000, 500);
  EXPECT_EQ(input_->to_viewport(Vec2(250, 100)), Vec2(0.25f, 0.2f));
  input_->set_camera_viewport(Rect{0.5f, 0, 0.5f, 1});
  // The camera covers the right half, from pixel 500 on, so x is (750 - 500) / 500 = 0.5.
  EXPECT_EQ(input_->to_viewport(Vec2(750, 100)), Vec2(0.5f, 0.2f));
}

TEST_F(ScreenElementTest, WithMultiTouchOffOnlyTheFirstFingerIsListed) {
  // Keeps the mouse from adding a touch of its own to the counts below.
  input_->set_mouse_is_touch(false);
  input_->feed_touch(3, TouchPhase::Began, Vec2(10, 10));
  input_->feed_touch(4, TouchPhase::Began, Vec2(20, 20));
  frames(1);
  ASSERT_EQ(input_->touches().size(), 1u);
  EXPECT_EQ(input_->touches()[0].id, 3);
  input_->set_multi_touch(true);
  // No frame runs in between: the second finger was tracked all along and the switch only filters
  // what is listed.
  ASSERT_EQ(input_->touches().size(), 2u);
  input_->feed_touch(3, TouchPhase::Moved, Vec2(15, 10));
  frames(1);
  EXPECT_EQ(input_->touches()[0].phase, TouchPhase::Moved);
  // Finger 4 got no event this frame, so it is reported as resting instead of keeping its Began
  // phase.
  EXPECT_EQ(input_->touches()[1].phase, TouchPhase::Stationary);
  EXPECT_EQ(input_->touches()[0].delta, Vec2(5, 0));
}

TEST_F(ScreenElementTest, KeysGiveTheAxesAndTheJumpButton) {
  input_->feed_key("a", true);
  input_->feed_key("up", true);
  input_->feed_key("space", true);
  frames(1);
  // After one frame the axes are still on their way, so only their sign is checked.
  EXPECT_LT(input_->axis("Horizontal"), 0.0f);
  EXPECT_GT(input_->axis("Vertical"), 0.0f);
  EXPECT_TRUE(input_->button_held("Jump"));
  EXPECT_TRUE(input_->key_went_down("a"));
  frames(30);  // half a second: the axes have come all the way
  EXPECT_EQ(input_->axis("Horizontal"), -1.0f);
  EXPECT_EQ(input_->axis("Vertical"), 1.0f);
  input_->feed_key("a", false);
  frames(30);
  EXPECT_EQ(input_->axis("Horizontal"), 0.0f);
  // "up" is still held here, but going down counts only for the frame of the press.
  EXPECT_FALSE(input_->key_went_down("up"));
}

}  // namespace
