// The platform's settings, from content/config.json: the ad accounts' identifiers, the local ad
// provider's figures and the more-games address. They are configuration, not code, so that an
// account can change without a build. A missing key keeps its default; a key of the wrong type or
// an unknown one is a problem named by file and key, and keeps the default too.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/ad_services.hpp"

namespace engine {

struct PlatformSettings {
  // A desktop player does not expect a full-screen card between a click and the game: the
  // placements ask for no ad unless this is set (the local provider works the same either way).
  bool ads_on_desktop = false;
  std::string interstitial_unit = "local/interstitial";
  std::string video_game_id_android = "1000001";
  std::string video_game_id_ios = "1000002";
  LocalAdTimes times;
  std::string more_games_address;
};

// Reads the "ads" object and "more_games_address" of the config file; the problems found (a top-level
// key other than those and "startup_scene" among them) are appended to `problems`, one line each,
// naming the file and the key.
PlatformSettings read_platform_settings(const std::filesystem::path& config, std::vector<std::string>& problems);

}  // namespace engine
