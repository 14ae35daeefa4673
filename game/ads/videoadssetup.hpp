// Starts the video ad service once, with the game's identifier: on its first frame, when the
// service is supported here and not yet started, and ads are on for the desktop. The identifiers are settings: a scene
// that sets none takes them from content/config.json. Touches nothing else.
#pragma once
#include <string>

#include "engine/core/engine.hpp"

class VideoAdsSetup : public engine::Behaviour {
 public:
  std::string androidGameId, iosGameId;
  bool testMode = false;

  static void describe(engine::ClassBuilder<VideoAdsSetup>& c);
  void first_frame() override;
};
