// The ad part of the start-up object. On the desktop nothing is asked of the ad services unless
// content/config.json says "ads": {"on_desktop": true}: no request, so no placement finds an ad
// loaded and no card ever covers the game. With it on: an interstitial is asked for a second after the start and
// again 0.2 s after each one shown; a placement shows one only if it has loaded by then (no ad,
// no retry, no message otherwise); the video ad waits on this surviving object, polling every
// 0.25 s of game time, until its placement is ready; the more-games page opens through the
// platform's web opener, which accepts only plain http and https addresses.
#include "engine/core/engine.hpp"
#include "engine/platform/platform_module.hpp"
#include "game/frontend/gameconfigs.hpp"

namespace {
constexpr float kNextRequest = 0.2f;
constexpr float kVideoPoll = 0.25f;
}  // namespace

void GameConfigs::RequestInterstitial() {
  engine::Platform& p = engine::platform();
  if (!p.settings().ads_on_desktop) return;
  p.interstitials().load(p.settings().interstitial_unit);
}

void GameConfigs::ShowAd() {
  engine::InterstitialService& ads = engine::platform().interstitials();
  if (!ads.is_loaded()) return;
  ads.show();
  call_later("RequestInterstitial", kNextRequest);
}

void GameConfigs::ShowVideoAd() {
  if (engine::platform().settings().ads_on_desktop) start_routine(ShowAdWhenReady());
}

engine::Routine GameConfigs::ShowAdWhenReady() {
  engine::VideoService& videos = engine::platform().videos();
  while (!videos.is_ready(placementId)) co_await engine::wait_seconds(kVideoPoll);
  if (auto content = videos.content(placementId); content && content->displayable) videos.show(*content);
}

void GameConfigs::ShowMoreGames() {
  engine::Platform& p = engine::platform();
  if (p.settings().more_games_address.empty()) {
    engine::warn_once("no more-games address in content/config.json (\"more_games_address\"); nothing is opened");
    return;
  }
  p.web().open(p.settings().more_games_address);
}
