#include "game/frontend/gameconfigs.hpp"

#include "engine/store/store_module.hpp"

namespace {
constexpr float kSplashSeconds = 2.5f;
constexpr float kFirstAdRequest = 1;
}  // namespace

void GameConfigs::describe(engine::ClassBuilder<GameConfigs>& c) {
  c.field("placementId", &GameConfigs::placementId)
      .method("LoadMenu", &GameConfigs::LoadMenu)
      .method("RequestInterstitial", &GameConfigs::RequestInterstitial);
}

void GameConfigs::created() {
  // The start-up scene loaded again (a script, a test) starts the game again; the object of the
  // earlier start would otherwise live on beside this one for the rest of the process.
  if (mee && mee.get() != this)
    if (engine::SceneObject* earlier = mee->object()) engine::destroy(earlier);
  mee = self<GameConfigs>();
  object()->set_survives_loads();
}

void GameConfigs::first_frame() {
  call_later("LoadMenu", kSplashSeconds);
  call_later("RequestInterstitial", kFirstAdRequest);
  engine::ProgressStore& store = engine::store();
  if (!store.has_key("isFirstTime")) store.write_int("isFirstTime", 1);
}

void GameConfigs::LoadMenu() { engine::load_scene("Premenu"); }
