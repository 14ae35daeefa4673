// What the game asks of the ad services, and the local provider behind them. An interstitial is
// loaded ahead (it is there some time after the request) and shown once; a video placement becomes
// ready once its ad has been fetched and is shown when the game asks. The local provider fetches
// nothing from outside: a load takes the time the settings give, and an ad is one of the game's
// own full-screen promotion cards, which the platform module shows over the game until a press
// or until its time is up.
#pragma once
#include <optional>
#include <string>

namespace engine {

class InterstitialService {
 public:
  virtual ~InterstitialService() = default;
  // Starts loading an interstitial of the ad unit; nothing is awaited and a failure is not told.
  virtual void load(const std::string& unit) = 0;
  virtual bool is_loaded() const = 0;
  // Shows the loaded interstitial once (nothing when none is loaded).
  virtual void show() = 0;
};

struct VideoContent {
  std::string placement;
  bool displayable = true;
};

class VideoService {
 public:
  virtual ~VideoService() = default;
  virtual bool is_supported() const = 0;
  virtual bool is_initialised() const = 0;
  virtual void initialise(const std::string& game_id, bool test_mode) = 0;
  virtual bool is_ready(const std::string& placement) const = 0;
  // What the placement holds once it is ready.
  virtual std::optional<VideoContent> content(const std::string& placement) const = 0;
  // Shows the content when it is a displayable ad; no completion is reported.
  virtual void show(const VideoContent& content) = 0;
};

// The local provider's figures, from content/config.json ("ads").
struct LocalAdTimes {
  float interstitial_load_seconds = 3;
  float video_load_seconds = 4;
  float card_seconds = 5;
};

// Both services, local. `tick` advances the loads by real seconds; `take_card` hands over the card
// that a show asked for ("Ads/Interstitial" or "Ads/Video"), once.
class LocalAds : public InterstitialService, public VideoService {
 public:
  explicit LocalAds(LocalAdTimes times) : times_(times) {}

  void load(const std::string& unit) override;
  bool is_loaded() const override { return loaded_; }
  void show() override;

  bool is_supported() const override { return true; }
  bool is_initialised() const override { return initialised_; }
  void initialise(const std::string& game_id, bool test_mode) override;
  bool is_ready(const std::string& placement) const override;
  std::optional<VideoContent> content(const std::string& placement) const override;
  void show(const VideoContent& content) override;

  void tick(float real_seconds);
  std::string take_card();
  const LocalAdTimes& times() const { return times_; }
  // Loads asked for so far (interstitials).
  int loads_requested() const { return loads_requested_; }

 private:
  LocalAdTimes times_;
  bool loaded_ = false;
  std::optional<float> interstitial_due_;  // seconds until the load lands
  bool initialised_ = false, video_ready_ = false;
  std::optional<float> video_due_;
  std::string card_;
  int loads_requested_ = 0;
};

}  // namespace engine
