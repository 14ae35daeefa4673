// The start-up chain: the start-up scene hands over to "Premenu" 2.5 s after its first frame and
// that one to "Menu" 3 s after its own, at any frame length; the start-up object survives every
// load, is one even when its scene loads again, and marks the first start once; the splash parts
// size their textures to the screen, and a splash kept across loads goes once the menu runs.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/object_alpha.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/frontend/splasloading.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class StartupTest : public testing_support::SceneTest {
 protected:
  void TearDown() override {
    GameConfigs::mee.reset();
    SceneTest::TearDown();
  }
  // Runs frames of `dt` until the scene is `name`; the game time it took, or -1 after 20 s.
  double until_scene(const std::string& name, float dt) {
    double t = 0;
    while (rt_->scene_name() != name && t < 20) {
      rt_->frame(dt);
      t += dt;
    }
    return rt_->scene_name() == name ? t : -1;
  }
};

TEST_F(StartupTest, HandsOverToThePremenuAndTheMenuAtAnyFrameLength) {
  for (float dt : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f, 0.2f}) {
    SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
    ASSERT_TRUE(load("Startup"));
    // The first frame is the scene's first; the load lands at the end of the frame that is due,
    // so each wait ends within one frame after its time.
    const double startup = until_scene("Premenu", dt);
    EXPECT_GE(startup, 2.5 - 1e-4);
    EXPECT_LE(startup, 2.5 + 2 * dt + 1e-4);
    const double premenu = until_scene("Menu", dt);
    EXPECT_GE(premenu, 3 - 1e-4);
    EXPECT_LE(premenu, 3 + 2 * dt + 1e-4);
  }
}

TEST_F(StartupTest, ThePremenuLogoFadesInBetweenHalfASecondAndOneAndAHalf) {
  ASSERT_TRUE(load("Premenu"));
  struct Case {
    double at;
    float lo, hi;
  };
  double t = 0;
  for (const Case& c : {Case{0.45, 0, 0}, Case{1.0, 0.72f, 0.78f}, Case{1.55, 1, 1}, Case{2.9, 1, 1}}) {
    while (t + 1e-9 < c.at) {
      frames(1);
      t += kFrame;
    }
    SCOPED_TRACE("at " + std::to_string(t) + " s");
    ASSERT_EQ(rt_->scene_name(), "Premenu");
    const auto alpha = engine::object_alpha(*obj("Plane"));
    ASSERT_TRUE(alpha);
    EXPECT_GE(*alpha, c.lo - 1e-5f);
    EXPECT_LE(*alpha, c.hi + 1e-5f);
  }
}

TEST_F(StartupTest, TheStartupObjectSurvivesAndStaysOne) {
  ASSERT_TRUE(load("Startup"));
  frames(1);
  std::weak_ptr<GameConfigs> first = GameConfigs::mee;
  ASSERT_FALSE(first.expired());
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  ASSERT_NE(GameConfigs::mee->object(), nullptr);
  EXPECT_TRUE(GameConfigs::mee->object()->survives_loads());
  EXPECT_EQ(obj("GameConfigs"), GameConfigs::mee->object());
  // The start-up scene again: the new object takes over and the earlier one goes.
  ASSERT_TRUE(load("Startup"));
  frames(1);
  ASSERT_NE(GameConfigs::mee.get(), first.lock().get());
  EXPECT_TRUE(first.expired() || first.lock()->object() == nullptr);
  ASSERT_TRUE(load("Blank"));
  frames(1);
  EXPECT_EQ(obj("GameConfigs"), GameConfigs::mee->object());
  EXPECT_NE(obj("GameConfigs"), nullptr);
}

TEST_F(StartupTest, MarksTheFirstStartOnlyWhenUnmarked) {
  struct Case {
    const char* what;
    bool stored;
    int before, after;
  };
  for (const Case& c :
       {Case{"first start", false, 0, 1}, Case{"a later start", true, 5, 5}, Case{"marked 0", true, 0, 0}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(load("Blank"));
    engine::ProgressStore& store = engine::store(*rt_);
    if (c.stored) store.write_int("isFirstTime", c.before);
    ASSERT_TRUE(load("Startup"));
    frames(2);
    EXPECT_TRUE(store.has_key("isFirstTime"));
    EXPECT_EQ(store.read_int("isFirstTime"), c.after);
    // The other defaults are the menu's, not the start-up's.
    EXPECT_FALSE(store.has_key("LevelsUnlocked"));
    GameConfigs::mee.reset();
    rt_.reset();
    SetUp();
  }
}

TEST_F(StartupTest, SplashTexturesCoverTheScreen) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 480}, std::pair{801, 481}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    rt_->set_screen_size(w, h);
    ASSERT_TRUE(load("Startup"));
    frames(1);
    const auto* splash = obj("Splash")->get<engine::ScreenTexture>();
    const auto* layer = obj("loading")->get<engine::ScreenTexture>();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    EXPECT_EQ(splash->inset, (engine::Rect{0, 0, fw, fh}));
    EXPECT_EQ(layer->inset, (engine::Rect{static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), fw, fh}));
    // Both cover the whole screen (the layer from the screen's middle, rounded down).
    EXPECT_EQ(splash->screen_rect(), (engine::Rect{0, 0, fw, fh}));
    EXPECT_EQ(layer->screen_rect(),
              (engine::Rect{fw * 0.5f - static_cast<float>(w / 2), fh * 0.5f - static_cast<float>(h / 2), fw, fh}));
  }
}

TEST_F(StartupTest, AKeptSplashGoesOnceTheMenuRuns) {
  ASSERT_TRUE(load("Blank"));
  engine::SceneObject* splash = rt_->world.create("Keptsplash");
  splash->add<engine::ScreenTexture>();
  splash->add<SplasLoading>()->SplasScreen = engine::ObjectRef(splash);
  splash->set_survives_loads();
  frames(1);
  for (const char* scene : {"Premenu", "Sandbox", "Levelcomplete", "MENU"}) {
    SCOPED_TRACE(scene);
    ASSERT_NE(obj("Keptsplash"), nullptr);
    ASSERT_TRUE(load(scene));
    frames(1);
  }
  EXPECT_EQ(rt_->scene_name(), "Menu");
  EXPECT_EQ(obj("Keptsplash"), nullptr);
}

}  // namespace
