// Width fit, full-screen stretch and text size at several screens, with the edge cases that
// matter: height has no effect, the authored offset is dropped, a second fit scales again, a zero
// side stays zero instead of becoming not-a-number.
#include <cmath>

#include <gtest/gtest.h>

#include "game/layout/guitexscale.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using engine::Rect;

// Gives each test one texture on a bare object, in a scene loaded for that test alone.
class GuitexscaleTest : public testing_support::SceneTest {
 protected:
  // The base set-up comes first because it makes the runtime that load and rt_ use. The probe is
  // created after the load, since a load drops objects not marked to survive it.
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
    tex_ = rt_->world.create("Probe")->add<engine::ScreenTexture>();
  }
  engine::ScreenTexture* tex_ = nullptr;
};

TEST_F(GuitexscaleTest, WidthFitScalesWithTheScreenWidthOnly) {
  struct Case {
    int w, h;
    float out_w, out_h;
  };
  // The factor is the screen width over 1280: 1920 / 1280 = 1.5 turns 200x100 into 300x150. The
  // last case more than doubles the height of the second and expects the same size.
  for (const Case& c :
       {Case{1920, 1080, 300, 150}, Case{1280, 720, 200, 100}, Case{640, 360, 100, 50}, Case{1280, 1600, 200, 100}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    rt_->set_screen_size(c.w, c.h);
    // Set anew on each pass because the fit overwrites the inset.
    tex_->inset = Rect{15, 20, 200, 100};
    fit_width(*tex_);
    EXPECT_EQ(tex_->inset.x, 0.0f);
    EXPECT_EQ(tex_->inset.y, 0.0f);
    EXPECT_NEAR(tex_->inset.w, c.out_w, 1e-3);
    EXPECT_NEAR(tex_->inset.h, c.out_h, 1e-3);
  }
}

TEST_F(GuitexscaleTest, TheStaticsHoldTheLastCalculation) {
  // Each value is the screen width over one side: 1280 / 200 = 6.4 and 1280 / 100 = 12.8. They are
  // checked before the next call overwrites them.
  Guitexscale::buttoncalculations(200, 100, 1280, 720);
  EXPECT_NEAR(Guitexscale::ydashval, 6.4f, 1e-5);
  EXPECT_NEAR(Guitexscale::zval, 12.8f, 1e-5);
  Guitexscale::buttoncalculations(64, 32, 1280, 720);
  EXPECT_NEAR(Guitexscale::ydashval, 20.0f, 1e-4);
  EXPECT_NEAR(Guitexscale::zval, 40.0f, 1e-4);
}

TEST_F(GuitexscaleTest, ASecondFitScalesTwice) {
  rt_->set_screen_size(1920, 1080);
  tex_->inset = Rect{0, 0, 200, 100};
  // The second fit starts from the first one's result: 200 to 300 to 450.
  fit_width(*tex_);
  fit_width(*tex_);
  EXPECT_NEAR(tex_->inset.w, 450, 1e-3);
  EXPECT_NEAR(tex_->inset.h, 225, 1e-3);
}

TEST_F(GuitexscaleTest, AZeroSideStaysZeroAndTheOtherStillScales) {
  rt_->set_screen_size(1920, 1080);
  tex_->inset = Rect{0, 0, 0, 100};
  fit_width(*tex_);
  EXPECT_EQ(tex_->inset.w, 0.0f);
  EXPECT_NEAR(tex_->inset.h, 150, 1e-3);
  tex_->inset = Rect{0, 0, 200, 0};
  fit_width(*tex_);
  EXPECT_NEAR(tex_->inset.w, 300, 1e-3);
  EXPECT_EQ(tex_->inset.h, 0.0f);
}

TEST_F(GuitexscaleTest, StretchAndTextSize) {
  rt_->set_screen_size(1000, 600);
  stretch_fullscreen(*tex_);
  EXPECT_EQ(tex_->inset, (Rect{0, 0, 1000, 600}));
  // The size is the screen width over the divisor, rounded down: 1000 / 35 = 28.57 gives 28.
  for (auto [divisor, size] : {std::pair{35, 28}, std::pair{40, 25}, std::pair{50, 20}})
    EXPECT_EQ(text_size(divisor), size);
  EXPECT_EQ(text_size(0), 0);
}

}  // namespace
