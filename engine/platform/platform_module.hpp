// The device services as a part of a running game: the ad services (local), the web opener and
// the device bridge, with the settings they were given. App adds it to the Runtime after the input
// model and before the GUI. It shows an ad's card over everything (drawn last in the GUI pass)
// from the frame after the show until a press or key, or until the card's time is up; while a
// card is up, the frame's presses are the card's and the game sees none.
#pragma once
#include <memory>
#include <string>

#include "engine/core/module.hpp"
#include "engine/platform/ad_services.hpp"
#include "engine/platform/device_bridge.hpp"
#include "engine/platform/platform_settings.hpp"
#include "engine/platform/web_address.hpp"

namespace engine {

class Platform : public Module {
 public:
  // `open_addresses`: hand web addresses to the desktop (a windowed run) or only keep them.
  Platform(PlatformSettings settings, bool open_addresses);
  ~Platform() override;
  static Platform* current();

  const PlatformSettings& settings() const { return settings_; }
  // The one setting that may change after the start: a test of the placements turns them on over
  // the shipped config, which keeps them off on the desktop.
  void set_ads_on_desktop(bool on) { settings_.ads_on_desktop = on; }
  InterstitialService& interstitials() { return ads_; }
  VideoService& videos() { return ads_; }
  const LocalAds& local_ads() const { return ads_; }
  WebOpener& web() { return *web_; }
  DeviceBridge& device() { return *device_; }
  void set_device(std::unique_ptr<DeviceBridge> bridge) { device_ = std::move(bridge); }

  // The card on the screen ("Ads/Interstitial", "Ads/Video"), empty for none.
  const std::string& card() const { return card_; }

  void begin_frame() override;
  void after_timers() override;
  void gui_end() override;

 private:
  PlatformSettings settings_;
  LocalAds ads_;
  std::unique_ptr<WebOpener> web_;
  std::unique_ptr<DeviceBridge> device_;
  std::string card_;
  float card_left_ = 0;
  Platform* previous_ = nullptr;
};

// The current Runtime's platform; asserts that app gave it one.
Platform& platform();

}  // namespace engine
