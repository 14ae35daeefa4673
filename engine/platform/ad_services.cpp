/*
 * Runs both ad kinds as countdowns: a request sets a due time, `tick` turns it into a ready flag,
 * and a show spends the flag and leaves a card name for `take_card`. Without ticks nothing becomes
 * ready.
 */
#include "engine/platform/ad_services.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace engine {

void LocalAds::load(const std::string& unit) {
  if (unit.empty()) {
    warn("ads: an interstitial was asked for with no ad unit; none is loaded");
    return;
  }
  ++loads_requested_;
  // Tests whether a countdown exists, not its value, so a repeated request is counted but does not
  // restart the wait.
  if (loaded_ || interstitial_due_) return;  // one ad at a time, as the real services keep it
  interstitial_due_ = times_.interstitial_load_seconds;
}

void LocalAds::show() {
  if (!loaded_) return;
  loaded_ = false;
  card_ = "Ads/Interstitial";
}

void LocalAds::initialise(const std::string& game_id, bool /*test_mode*/) {
  if (game_id.empty()) {
    warn("ads: the video service was started with no game identifier; it shows nothing");
    return;
  }
  initialised_ = true;
  if (!video_ready_ && !video_due_) video_due_ = times_.video_load_seconds;
}

bool LocalAds::is_ready(const std::string& placement) const {
  // All placements share the one video: showing it for one makes every other unready too.
  return initialised_ && video_ready_ && !placement.empty();
}

std::optional<VideoContent> LocalAds::content(const std::string& placement) const {
  if (!is_ready(placement)) return std::nullopt;
  return VideoContent{placement, true};
}

void LocalAds::show(const VideoContent& content) {
  if (!content.displayable || !is_ready(content.placement)) return;
  video_ready_ = false;
  video_due_ = times_.video_load_seconds;  // the next one is fetched at once
  card_ = "Ads/Video";
}

void LocalAds::tick(float real_seconds) {
  auto count_down = [&](std::optional<float>& due, bool& arrived) {
    if (!due) return;
    *due -= real_seconds;
    // With 3 seconds due and ticks of 2, it goes 3, 1, -1 and lands on the second tick; the
    // overshoot is dropped.
    if (*due > 0) return;
    due.reset();
    arrived = true;
  };
  count_down(interstitial_due_, loaded_);
  count_down(video_due_, video_ready_);
}

// A second show before this call replaces the first card.
std::string LocalAds::take_card() { return std::exchange(card_, {}); }

}  // namespace engine
