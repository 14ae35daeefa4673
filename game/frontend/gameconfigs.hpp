// The start-up object: it lives in the start-up scene, survives every later scene load, publishes
// itself as `GameConfigs.mee`, marks the first start in the progress store ("isFirstTime") and
// hands over to the splash scene "Premenu" 2.5 s after its first frame. It is also the game's one
// door to the ad services and the more-games page, reached through `mee`. It writes no other key
// and no flag, and touches no object but its own.
#pragma once
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

class GameConfigs : public engine::Behaviour {
 public:
  static inline std::shared_ptr<GameConfigs> mee;
  // The video placement shown by `ShowVideoAd`.
  std::string placementId = "video";

  static void describe(engine::ClassBuilder<GameConfigs>& c);
  // Published on creation, before any first frame.
  void created() override;
  void first_frame() override;
  void LoadMenu();

  // The ad part (game/ads/gameconfigs_ads.cpp): the interstitial placements, the video ad shown
  // once ready, the more-games page.
  void ShowAd();
  void ShowVideoAd();
  void ShowMoreGames();

 private:
  void RequestInterstitial();
  engine::Routine ShowAdWhenReady();
};
