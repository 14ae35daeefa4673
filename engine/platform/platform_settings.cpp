/*
 * Builds the platform's settings by starting from the defaults and overwriting a field only when
 * its value in the config passes a check. Top-level keys are screened first, then the address is
 * read, then the "ads" object key by key. A bad value inside "ads" adds a line to the caller's
 * list and leaves the other keys to be read as usual.
 */
#include "engine/platform/platform_settings.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/json_text.hpp"
#include "engine/core/log.hpp"

namespace engine {

PlatformSettings read_platform_settings(const std::filesystem::path& config, std::vector<std::string>& problems) {
  PlatformSettings s;
  std::ifstream in(config, std::ios::binary);
  if (!in) return s;  // the program says so itself: it needs the file for its first scene
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  // Text that does not parse, or is not an object, gives the defaults with nothing added to
  // `problems`, just as an unopened file does.
  if (parse_json_text(text.str(), j, 16) || !j.is_object()) return s;
  const std::string file = config.string();
  // `where` is only a prefix for the message: "ads." with "interstitial_unit" is reported as
  // "ads.interstitial_unit".
  auto text_of = [&](const nlohmann::json& o, const std::string& key, const std::string& where, std::string& out) {
    if (!o.contains(key)) return;
    if (o[key].is_string())
      out = o[key].get<std::string>();
    else
      problems.push_back(file + ": \"" + where + key + "\" must be a text; the default is kept");
  };
  auto seconds_of = [&](const nlohmann::json& o, const std::string& key, float& out) {
    if (!o.contains(key)) return;
    const nlohmann::json& v = o[key];
    // Both ends count: 0 and 600 are taken, while 600.5 and -1 keep the default.
    if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 600)
      out = v.get<float>();
    else
      problems.push_back(file + ": \"ads." + key + "\" must be a number of seconds from 0 to 600; the default is kept");
  };
  // "startup_scene" is app's, which reports its own faults; it is named here only so that it is
  // not taken for a stray key.
  for (const auto& [key, value] : j.items())
    if (key != "startup_scene" && key != "more_games_address" && key != "ads")
      problems.push_back(file + ": \"" + printable(key) + "\" is not a setting; it is ignored");
  text_of(j, "more_games_address", "", s.more_games_address);
  // Leaving here matters: `j` is not const, so `j["ads"]` on a missing key would insert a null,
  // which the check below would then report.
  if (!j.contains("ads")) return s;
  const nlohmann::json& ads = j["ads"];
  if (!ads.is_object()) {
    problems.push_back(file + ": \"ads\" must be an object; the defaults are kept");
    return s;
  }
  for (const auto& [key, value] : ads.items()) {
    if (key == "on_desktop") {
      if (value.is_boolean())
        s.ads_on_desktop = value.get<bool>();
      else
        problems.push_back(file + ": \"ads.on_desktop\" must be true or false; the default is kept");
    } else if (key == "interstitial_unit")
      text_of(ads, key, "ads.", s.interstitial_unit);
    else if (key == "video_game_id_android")
      text_of(ads, key, "ads.", s.video_game_id_android);
    else if (key == "video_game_id_ios")
      text_of(ads, key, "ads.", s.video_game_id_ios);
    else if (key == "interstitial_load_seconds")
      seconds_of(ads, key, s.times.interstitial_load_seconds);
    else if (key == "video_load_seconds")
      seconds_of(ads, key, s.times.video_load_seconds);
    else if (key == "card_seconds")
      seconds_of(ads, key, s.times.card_seconds);
    else
      problems.push_back(file + ": \"ads." + printable(key) + "\" is not a setting; it is ignored");
  }
  return s;
}

}  // namespace engine
