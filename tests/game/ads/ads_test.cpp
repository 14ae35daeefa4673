// The game's ad placements with the local provider. The shipped config keeps them off on the
// desktop (nothing requested, no card at any placement); the other tests turn them on over it, as
// a build that shows ads would, so that the placements stay tested. With them on: the start-up object asks for an
// interstitial a second in and again 0.2 s after each one shown; a placement shows one only once it has loaded; the
// fail screen's "Home" leaves at once and the video ad comes over the menu when it is ready; more-games buttons keep
// their record and open the page; full-screen mode asks the device only when there is one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/platform_module.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/ads/immersivemodeenabler.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/levelfail.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/upgradepage.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class AdsTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::platform().set_ads_on_desktop(true);
  }
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
  engine::Platform& platform() { return engine::platform(); }
  int requests() { return platform().local_ads().loads_requested(); }
  void tap(const std::string& name) {
    const engine::SceneObject* o = obj(name);
    if (!o || !o->get<engine::ScreenTexture>()) {
      ADD_FAILURE() << "no screen texture \"" << name << "\" in " << rt_->scene_name();
      return;
    }
    const engine::Rect r = o->get<engine::ScreenTexture>()->screen_rect();
    input_->feed_pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    frames(1);
    input_->feed_pointer_up();
    frames(1);
  }
  // Runs frames until `s` seconds of game time have passed since `since`.
  double until(double since, double s) {
    while (rt_->clock.real_time() + 1e-9 < since + s) frames(1);
    return rt_->clock.real_time();
  }
};

class DesktopAdsTest : public testing_support::SceneTest {
 protected:
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
};

TEST_F(DesktopAdsTest, TheShippedConfigAsksForNoAdSoNoPlacementShowsACard) {
  engine::Platform& p = engine::platform();
  ASSERT_FALSE(p.settings().ads_on_desktop) << "content/config.json turns the ads on for the desktop";
  ASSERT_TRUE(load("Startup"));
  frames(1);
  GameConfigs::mee->cancel_calls("LoadMenu");
  const float wait =
      1.5f + std::max(p.settings().times.interstitial_load_seconds, p.settings().times.video_load_seconds);
  seconds(wait);
  EXPECT_EQ(p.local_ads().loads_requested(), 0);
  EXPECT_FALSE(p.videos().is_initialised());
  // Every placement: the interstitial one (a level chosen, a result screen) and the fail screen's video.
  GameConfigs::mee->ShowAd();
  GameConfigs::mee->ShowVideoAd();
  seconds(wait);
  EXPECT_EQ(p.card(), "");
  EXPECT_EQ(p.local_ads().loads_requested(), 0);
  // The provider itself still works when asked: the setting stops the asking, not the service.
  p.interstitials().load("local/interstitial");
  seconds(wait);
  EXPECT_TRUE(p.interstitials().is_loaded());
}

TEST_F(AdsTest, AnInterstitialShowsOnlyOnceLoadedAndTheNextIsAskedForAfterEachShow) {
  ASSERT_TRUE(load("Startup"));
  const double start = rt_->clock.real_time();
  const float load_time = platform().settings().times.interstitial_load_seconds;
  until(start, 0.95);
  EXPECT_EQ(requests(), 0);
  until(start, 1.05);
  EXPECT_EQ(requests(), 1);
  // A placement before the load has landed: no ad, and no new request.
  GameConfigs::mee->ShowAd();
  frames(1);
  EXPECT_EQ(platform().card(), "");
  EXPECT_EQ(requests(), 1);
  until(start, 1.05 + load_time);
  ASSERT_TRUE(platform().interstitials().is_loaded());
  GameConfigs::mee->ShowAd();
  frames(1);
  EXPECT_EQ(platform().card(), "Ads/Interstitial");
  const double shown = rt_->clock.real_time();
  // A second placement close behind shows nothing: the next one is not even asked for yet.
  GameConfigs::mee->ShowAd();
  until(shown, 0.15);
  EXPECT_EQ(requests(), 1);
  until(shown, 0.25);
  EXPECT_EQ(requests(), 2);
  GameConfigs::mee->ShowAd();
  frames(1);
  EXPECT_FALSE(platform().interstitials().is_loaded());
  EXPECT_EQ(requests(), 2);
}

TEST_F(AdsTest, TheFailScreensHomeLeavesAtOnceAndTheVideoAdComesOverTheMenuWhenReady) {
  ASSERT_TRUE(load("Startup"));
  const double start = rt_->clock.real_time();
  frames(1);
  GameConfigs::mee->cancel_calls("LoadMenu");  // the splash's hand-over would take the player away
  ASSERT_TRUE(platform().videos().is_initialised());
  // The fail screen of a lost run, in a level with the driving HUD.
  ASSERT_TRUE(load("Crashtest"));
  seconds(0.5);
  engine::store().write_text("isLevelCompleted", "false");
  engine::SceneObject* screen = engine::instantiate("Hud/Levelfail", {0, 0, 0}, engine::Quat(1, 0, 0, 0));
  ASSERT_NE(screen, nullptr);
  frames(30);
  tap("Home");
  EXPECT_EQ(rt_->scene_name(), "Menu");
  const float ready_at = platform().settings().times.video_load_seconds;
  while (rt_->clock.real_time() < start + ready_at - 0.05) {
    ASSERT_EQ(platform().card(), "") << "at " << rt_->clock.real_time() - start;
    frames(1);
  }
  // Polled every 0.25 s of game time on the start-up object, which outlived the fail screen.
  until(start, ready_at + 0.3);
  EXPECT_EQ(platform().card(), "Ads/Video");
  EXPECT_EQ(rt_->scene_name(), "Menu");
}

TEST_F(AdsTest, EveryMoreGamesPressKeepsTheRecordAndOpensThePage) {
  ASSERT_TRUE(load("Startup"));
  frames(1);
  GameConfigs::mee->cancel_calls("LoadMenu");
  ASSERT_TRUE(load("Menu"));
  seconds(3.5);
  for (int i = 0; i < 3; ++i) tap("Moregames");
  EXPECT_EQ(engine::store().read_text("oldgames"), "__newgms_newgms");
  EXPECT_EQ(engine::store().read_text("newgamename"), "newgms");
  const std::vector<std::string> three(3, platform().settings().more_games_address);
  EXPECT_EQ(platform().web().opened(), three);
  EXPECT_FALSE(three.front().empty());
}

// A device with an activity and the full-screen library, keeping what was asked of it; tasks
// posted to its interface thread wait until `run_tasks`.
class FakeDevice : public engine::DeviceBridge {
 public:
  bool editor = false;
  std::vector<std::string> calls;
  std::vector<std::function<void()>> tasks;
  bool in_editor() const override { return editor; }
  engine::DeviceObject current_activity() override { return {1}; }
  engine::DeviceObject find_class(const std::string& name) override {
    calls.push_back("class " + name);
    return {2};
  }
  engine::DeviceObject call_static_object(engine::DeviceObject, const std::string& method) override {
    calls.push_back("static " + method);
    return {3};
  }
  void call(engine::DeviceObject target, const std::string& method, engine::DeviceObject arg, bool is_static) override {
    calls.push_back((is_static ? "static " : "") + method + " on " + std::to_string(target.handle) + " with " +
                    std::to_string(arg.handle));
  }
  void run_on_ui_thread(engine::DeviceObject, std::function<void()> task) override { tasks.push_back(std::move(task)); }
  void release(engine::DeviceObject o) override { calls.push_back("release " + std::to_string(o.handle)); }
  void run_tasks() {
    for (auto& t : std::exchange(tasks, {})) t();
  }
};

TEST_F(AdsTest, FullScreenModeAsksTheDeviceOnlyWhenThereIsOneAndTheGameIsNotPaused) {
  // The desktop: nothing to call, whatever happens.
  ASSERT_TRUE(load("Startup"));
  auto& desktop = behaviour<ImmersiveModeEnabler>("GameConfigs");
  EXPECT_FALSE(desktop.javaObj);
  EXPECT_TRUE(obj("GameConfigs")->survives_loads());
  desktop.app_focus(true);

  auto device = std::make_unique<FakeDevice>();
  FakeDevice& d = *device;
  platform().set_device(std::move(device));
  engine::SceneObject* holder = rt_->world.create("Holder");
  auto* enabler = holder->add<ImmersiveModeEnabler>();
  frames(1);
  d.run_tasks();
  EXPECT_EQ(d.calls, (std::vector<std::string>{"class " + std::string(ImmersiveModeEnabler::kEntryClass),
                                               "static instance", "release 2", "EnableImmersiveMode on 3 with 1"}));
  d.calls.clear();
  enabler->app_paused(true);
  enabler->app_focus(true);
  d.run_tasks();
  EXPECT_TRUE(d.calls.empty()) << "focus back while paused";
  enabler->app_paused(false);
  enabler->app_focus(false);
  d.run_tasks();
  EXPECT_TRUE(d.calls.empty()) << "focus lost";
  enabler->app_focus(true);
  d.run_tasks();
  EXPECT_EQ(d.calls, (std::vector<std::string>{"static ImmersiveModeFromCache on 3 with 1"}));

  // Inside an editor nothing is called at creation, and so nothing on focus either.
  d.calls.clear();
  d.editor = true;
  auto* in_editor = rt_->world.create("Editorheld")->add<ImmersiveModeEnabler>();
  frames(1);
  in_editor->app_focus(true);
  d.run_tasks();
  EXPECT_TRUE(d.calls.empty());
}

}  // namespace
